#include <gtest/gtest.h>

#include <tuple>

#include "basedata/frm_query.h"
#include "basedata_fixture.h"
#include "support/plan_builder.h"
#include "support/statement_failures.h"

namespace {

using basedata::FrmQuery;
using basedata::FrmQuerys;
using basedata_test::Drive;

struct RequirementTypeTest : basedata_test::BaseDataTest {
    void AddType(const char* code, const char* name, int brefpl = 1, int buse = 0, const char* memo = "",
                 int days = 0) {
        db().Execute("insert into qv_xq (cneedid,cneedname,brefpl,buse,cdemo,iday) values (?,?,?,?,?,?)",
                     {std::string(code), std::string(name), static_cast<long long>(brefpl),
                      static_cast<long long>(buse), std::string(memo), static_cast<long long>(days)});
    }
    void AddPlan(long long id, const char* type) {
        testsupport::PlanBuilder(db()).Id(id).Code("P" + std::to_string(id)).Type(type).Insert();
    }
    std::vector<std::string> Codes() {
        std::vector<std::string> out;
        auto rs = db().Query("select cneedid from qv_xq order by cneedid");
        for (; !rs.Eof(); rs.MoveNext()) out.push_back(rs.Text("cneedid"));
        return out;
    }
    // A card on its own, in the given mode, its boxes as a person typed them.
    std::shared_ptr<FrmQuerys> Card(bool editing) {
        auto card = std::make_shared<FrmQuerys>(state());
        card->EnsureLoaded();
        state().baseDataCards.typeEditing = editing;
        if (editing) card->Text1.Enabled = false;
        return card;
    }
    int RowOf(FrmQuery& list, const std::string& code) {
        int col = list.VSG1.ColIndex("cneedid");
        for (int r = 1; r < list.VSG1.RowCount(); ++r)
            if (list.VSG1.CellText(r, col) == code) return r;
        return -1;
    }
};

TEST_F(RequirementTypeTest, AddingThroughTheListStoresTheTypeAndShowsItWhenTheCardCloses) {
    FrmQuery& list = OpenMenu<FrmQuery>("KY13");
    EXPECT_EQ(list.VSG1.RowCount(), 1);
    ui.ExpectModal("需求类型", [](suite::ModalWindow& w) {
          Drive(w, {"head Text1 A1", "head Text2 生产领用", "head Combo1 否", "head Text4 007", "head Text3 车间"});
          Drive(w, {"key F6"});
          Drive(w, {"close"});
      }).ExpectNotice("需求类型保存完成！", "提示");
    list.Act(suite::FormAction::Parse("press add"));

    EXPECT_EQ(Count("select count(*) from qv_xq where cneedid='A1' and cneedname='生产领用' and brefpl=0 and buse=0"
                    " and cdemo='车间' and iday=7"),
              1);
    ASSERT_EQ(list.VSG1.RowCount(), 2);
    EXPECT_EQ(list.VSG1.CellText(1, list.VSG1.ColIndex("brefpl")), "否");
}

TEST_F(RequirementTypeTest, AnAddedTypeClearsTheBoxesAndKeepsTheFlagsForTheNext) {
    auto card = Card(false);
    card->Text1.Text = "B";
    card->Text2.Text = "试制";
    card->Text4.Text = "";
    card->Combo2.SetText("是");
    ui.ExpectNotice("需求类型保存完成！");
    card->SaveRequirementType();
    EXPECT_EQ(Count("select count(*) from qv_xq where cneedid='B' and iday=0 and buse=1"), 1);
    EXPECT_EQ(card->Text1.Text + "|" + card->Text2.Text + "|" + card->Text4.Text, "||0");
    EXPECT_EQ(card->Combo2.Text(), "是");
    EXPECT_FALSE(state().baseDataCards.typeEditing);
}

TEST_F(RequirementTypeTest, RefusalsWriteNothing) {
    AddType("01", "生产领用");
    AddType("02", "设备维修");
    const std::tuple<bool, const char*, const char*, const char*> cases[] = {
        // editing, code, name, refusal
        {false, "03", "", "请检查输入信息是否完整?"},
        {false, "", "新类型", "请检查输入信息是否完整?"},
        {false, "  ", "新类型", "请检查输入信息是否完整?"},
        {false, "甲1", "新类型", "需求类型编号不合法!"},
        {false, "01", "新类型", "需求类型编码或需求类型名称有重复!"},
        {false, "09", "设备维修", "需求类型编码或需求类型名称有重复!"},
        {true, "01", "设备维修", "需求类型名称有重复!"},
    };
    for (const auto& [editing, code, name, refusal] : cases) {
        auto card = Card(editing);
        card->Text1.Text = code;
        card->Text2.Text = name;
        ui.ExpectNotice(refusal);
        card->SaveRequirementType();
        EXPECT_EQ(Codes(), (std::vector<std::string>{"01", "02"})) << code << name;
        EXPECT_EQ(Text("select cneedname from qv_xq where cneedid='01'"), "生产领用");
    }
}

TEST_F(RequirementTypeTest, ACodeOfALetterAndAChineseCharacterIsAccepted) {
    auto card = Card(false);
    card->Text1.Text = "A甲";
    card->Text2.Text = "混合";
    ui.ExpectNotice("需求类型保存完成！");
    card->SaveRequirementType();
    EXPECT_EQ(Count("select count(*) from qv_xq where cneedid='A甲'"), 1);
}

TEST_F(RequirementTypeTest, EditingThroughTheListReplacesTheRowAndKeepsEveryValue) {
    AddType("01", "生产领用", 0, 1, "车间用料", 45);
    AddType("02", "设备维修");
    const long long oldId = Count("select id from qv_xq where cneedid='01'");
    FrmQuery& list = OpenMenu<FrmQuery>("KY13");
    list.VSG1.UserSelectRow(1);
    ui.ExpectModal("需求类型", [](suite::ModalWindow& w) {
          auto& card = dynamic_cast<FrmQuerys&>(w);
          EXPECT_FALSE(card.Text1.Enabled);
          EXPECT_EQ(card.Combo1.Text() + card.Combo2.Text() + card.Text4.Text, "否是45");
          Drive(w, {"press save", "close"});
      }).ExpectNotice("需求类型保存完成！");
    list.Act(suite::FormAction::Parse("press edit"));

    auto rs = db().Query("select id,cneedname,brefpl,buse,cdemo,iday from qv_xq where cneedid='01'");
    ASSERT_FALSE(rs.Eof());
    EXPECT_NE(rs.Field("id").Int(), oldId);
    EXPECT_EQ(rs.Text("cneedname") + rs.Text("brefpl") + rs.Text("buse") + rs.Text("cdemo") + rs.Text("iday"),
              "生产领用01车间用料45");
    EXPECT_EQ(Count("select count(*) from qv_xq"), 2);
}

TEST_F(RequirementTypeTest, EditingKeepsItsOwnNameAndAFailedInsertKeepsTheOldType) {
    AddType("01", "生产领用");
    auto card = Card(true);
    card->Text1.Text = "01";
    card->Text2.Text = "生产领用";
    card->Text3.Text = "改过";
    ui.ExpectNotice("需求类型保存完成！");
    card->SaveRequirementType();
    EXPECT_EQ(Text("select cdemo from qv_xq where cneedid='01'"), "改过");

    // Another station took the name between the check and the insert: the old row stays.
    testsupport::AddFailingTrigger(db(), "deny_insert", "INSERT", "qv_xq", "1 = 1", "refused by test");
    card->Text3.Text = "再改";
    ui.ExpectNotice(testsupport::RefusalText(db(), "refused by test"));
    card->SaveRequirementType();
    EXPECT_EQ(Text("select cdemo from qv_xq where cneedid='01'"), "改过");
}

TEST_F(RequirementTypeTest, DeletingKeepsTypesThatPlansName) {
    for (const char* c : {"01", "02", "03", "04"}) AddType(c, (std::string("类型") + c).c_str());
    AddPlan(1, "01");
    AddPlan(2, "03");
    FrmQuery& list = OpenMenu<FrmQuery>("KY13");
    for (const char* c : {"01", "02", "03"}) list.VSG1.UserMark(RowOf(list, c), true);
    ui.ExpectMessage("确认要删除记录吗?", suite::MsgAnswer::Yes, "提示")
        .ExpectNotice("需求类型01已使用,不能删除!\r\n需求类型03已使用,不能删除!", "提示");
    list.HXToolbar1_OnCommand(0, "delete", "");
    EXPECT_EQ(Codes(), (std::vector<std::string>{"01", "03", "04"}));
    EXPECT_EQ(list.VSG1.RowCount(), 4);
    EXPECT_FALSE(list.VSG1.IsMarked(1));
}

TEST_F(RequirementTypeTest, DeleteAnsweredNoOrWithoutMarksOrOnAnEmptyListDeletesNothing) {
    FrmQuery& list = OpenMenu<FrmQuery>("KY13");
    list.HXToolbar1_OnCommand(0, "delete", "");  // empty list: no question

    AddType("01", "生产领用");
    list.HXToolbar1_OnCommand(0, "ref", "");
    list.VSG1.UserMark(1, true);
    ui.ExpectMessage("确认要删除记录吗?", suite::MsgAnswer::No);
    list.HXToolbar1_OnCommand(0, "delete", "");
    EXPECT_FALSE(list.VSG1.IsMarked(1));  // reloaded

    ui.ExpectMessage("确认要删除记录吗?", suite::MsgAnswer::Yes);
    list.HXToolbar1_OnCommand(0, "delete", "");
    EXPECT_EQ(Codes(), (std::vector<std::string>{"01"}));
}

TEST_F(RequirementTypeTest, RefreshKeepsTheFilterUntilTheCardCloses) {
    AddType("01", "生产领用");
    AddType("02", "设备维修");
    FrmQuery& list = OpenMenu<FrmQuery>("KY13");
    ui.ExpectFilter("ST[__]需求类型列表", {{"需求类型编码", {"02", "02"}}});
    list.HXToolbar1_OnCommand(0, "gl", "");
    EXPECT_EQ(list.VSG1.RowCount(), 2);
    list.HXToolbar1_OnCommand(0, "ref", "");
    EXPECT_EQ(list.VSG1.RowCount(), 2);

    ui.ExpectModal("需求类型", [](suite::ModalWindow& w) { Drive(w, {"key Esc"}); });
    list.HXToolbar1_OnCommand(0, "add", "");
    EXPECT_EQ(list.VSG1.RowCount(), 3);
}

TEST_F(RequirementTypeTest, HotKeysNeedCtrlAloneAndEditNeedsARow) {
    FrmQuery& list = OpenMenu<FrmQuery>("KY13");
    list.Form_KeyDown('R', suite::kCtrlMask | suite::kShiftMask);  // nothing happens
    list.Form_KeyDown(118, 0);                                     // F7 on an empty list: no card
    AddType("01", "生产领用");
    list.Form_KeyDown('R', suite::kCtrlMask);
    EXPECT_EQ(list.VSG1.RowCount(), 2);
}

TEST_F(RequirementTypeTest, BrowsingSwitchesToEditingAndStopsAtTheEnds) {
    AddType("01", "生产领用");
    AddType("10", "试制");
    AddType("9", "设备维修");
    auto card = Card(false);
    card->HXToolbar1_OnCommand(0, "sz", "");
    EXPECT_EQ(card->Text1.Text, "01");
    EXPECT_TRUE(state().baseDataCards.typeEditing);
    EXPECT_FALSE(card->Text1.Enabled);
    card->HXToolbar1_OnCommand(0, "xz", "");
    EXPECT_EQ(card->Text1.Text, "10");  // codes order as text
    card->HXToolbar1_OnCommand(0, "xz", "");
    card->HXToolbar1_OnCommand(0, "xz", "");
    EXPECT_EQ(card->Text1.Text, "9");
    EXPECT_FALSE(card->Toolbar1.Enabled("xz"));
    EXPECT_FALSE(card->Toolbar1.Enabled("mz"));
    EXPECT_TRUE(card->Toolbar1.Enabled("sz"));
    card->Form_KeyDown(suite::kKeyPageUp, suite::kCtrlMask | suite::kShiftMask);  // previous, not first
    EXPECT_EQ(card->Text1.Text, "10");
}

}  // namespace
