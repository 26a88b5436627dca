/*
 * Exercises the list and the card of material indicators against the table qv_invfx. A test queues
 * the notices, questions and modal windows it expects on ui, then triggers a toolbar command, a
 * key or a save, and reads the table back. The list opens the card as a modal window, and the
 * callback given to ExpectModal plays the user while it is up. Whether the card adds or edits is a
 * flag in the shared state, not in the card itself.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "basedata/frm_invf.h"
#include "basedata_fixture.h"
#include "support/quota_builder.h"

namespace {

using basedata::FrmInvF;
using basedata::FrmInvFx;
using basedata_test::Drive;

struct IndicatorTest : basedata_test::BaseDataTest {
    // The 'x' in cfxreserve is a marker: a save that writes the row anew leaves null there, so a
    // test can tell a replaced row from one updated in place.
    void AddIndicator(const char* code, const char* name, const char* memo = "") {
        db().Execute("insert into qv_invfx (cfxcode,cfxname,cmemo,cfxreserve) values (?,?,?,'x')",
                     {std::string(code), std::string(name), std::string(memo)});
    }
    std::vector<std::string> Codes() {
        std::vector<std::string> out;
        auto rs = db().Query("select cfxcode from qv_invfx order by cfxcode");
        for (; !rs.Eof(); rs.MoveNext()) out.push_back(rs.Text("cfxcode"));
        return out;
    }
    std::shared_ptr<FrmInvFx> Card(bool editing) {
        auto card = std::make_shared<FrmInvFx>(state());
        card->EnsureLoaded();
        // Set after the load, so the mode a test asks for is the one in force when it saves.
        state().baseDataCards.indicatorEditing = editing;
        return card;
    }
};

using Codes_ = std::vector<std::string>;

TEST_F(IndicatorTest, AddingThroughTheListUnderItsRight) {
    FrmInvF& list = OpenMenu<FrmInvF>("KY31");
    EXPECT_FALSE(list.Toolbar1.Enabled("edit"));
    // The callback runs inside the Act call below, so the right is seen held while the card is
    // open and released once it has closed.
    ui.ExpectModal("材料分项指标", [this](suite::ModalWindow& w) {
          EXPECT_TRUE(HeldHere("ST090701"));
          Drive(w, {"head cfxcode 05", "head cfxname 劳保费", "head cmemo 手套,鞋<帽>", "key F6"});
          auto& card = dynamic_cast<FrmInvFx&>(w);
          EXPECT_EQ(card.TxtCode.Text, "");  // ready for the next
          Drive(w, {"key Esc"});
      }).ExpectNotice("数据保存完成！", "提示");
    list.Act(suite::FormAction::Parse("press add"));
    EXPECT_FALSE(HeldHere("ST090701"));
    // The comma and the angle brackets typed into the memo are not stored.
    EXPECT_EQ(Text("select cmemo from qv_invfx where cfxcode='05'"), "手套鞋帽");
    EXPECT_EQ(list.VouchList.RowCount(), 2);
}

TEST_F(IndicatorTest, RefusalsWriteNothing) {
    AddIndicator("01", "原材料费");
    AddIndicator("02", "办公费");
    const std::tuple<bool, const char*, const char*, const char*> cases[] = {
        {false, "", "新指标", "材料分项指标编码不能为空，请输入完整!"},
        {false, "03", "", "材料分项指标名称不能为空，请输入完整!"},
        {false, "03", "   ", "材料分项指标名称不能为空，请输入完整!"},
        {false, "01", "新指标", "档案编码或名称有重复!"},
        {false, "03", "办公费", "档案编码或名称有重复!"},
        {true, "01", "办公费", "档案名称有重复!"},
    };
    // In the edit case the stored code 01 is no duplicate, but the name is: 办公费 belongs to 02, so
    // 01 cannot take it.
    for (const auto& [editing, code, name, refusal] : cases) {
        auto card = Card(editing);
        card->TxtCode.Text = code;
        card->TxtName.Text = name;
        ui.ExpectNotice(refusal);
        card->SaveIndicator();
        EXPECT_EQ(Codes(), (Codes_{"01", "02"})) << refusal;
        EXPECT_EQ(Text("select cfxname from qv_invfx where cfxcode='01'"), "原材料费");
    }
}

TEST_F(IndicatorTest, AnEditReplacesTheRowAndKeepsItsOwnName) {
    AddIndicator("01", "原材料费");
    auto card = Card(true);
    card->TxtCode.Text = "01";
    card->TxtName.Text = "原材料费";
    card->RefMemo.SetText("钢材");
    ui.ExpectNotice("数据保存完成！");
    card->SaveIndicator();
    // A null reserve reads as '-', so 钢材- proves the row was written anew; an update in place
    // would have kept the marker and given 钢材x.
    EXPECT_EQ(Text("select cmemo||coalesce(cfxreserve,'-') from qv_invfx where cfxcode='01'"), "钢材-");
    EXPECT_EQ(card->TxtCode.Text, "01");  // an edit keeps showing what it saved
}

TEST_F(IndicatorTest, EditNeedsAMarkButOpensTheCurrentRow) {
    AddIndicator("01", "原材料费");
    AddIndicator("02", "办公费");
    FrmInvF& list = OpenMenu<FrmInvF>("KY31");
    ui.ExpectNotice("没有选择相关记录,请选择!");
    list.HXToolbar1_OnCommand(0, "edit", "");

    list.VouchList.UserMark(2, true);
    list.VouchList.UserMark(1, true);  // one mark at a time
    EXPECT_FALSE(list.VouchList.IsMarked(2));
    // Row 1 holds the mark while row 2 is current. The mark only lets the command through; the
    // card opens on the current row, 02.
    list.VouchList.UserSelectRow(2);
    ui.ExpectModal("材料分项指标", [](suite::ModalWindow& w) {
        auto& card = dynamic_cast<FrmInvFx&>(w);
        EXPECT_EQ(card.TxtCode.Text, "02");
        EXPECT_FALSE(card.TxtCode.Enabled);
        Drive(w, {"close"});
    });
    list.Form_KeyDown(118, 0);  // F7
}

TEST_F(IndicatorTest, DeleteRefusesIndicatorsThatMappingsOrQuotasUse) {
    AddIndicator("01", "原材料费");
    AddIndicator("02", "办公费");
    AddIndicator("03", "辅助材料费");
    db().Execute("insert into qv_invdz (cfxcode,cinvccode) values ('01','01')");
    // This puts indicator 02 in a quota, while 01 is in a class mapping, so each use is refused
    // with its own text.
    testsupport::QuotaBuilder(db()).Id(1).Line(1, "01", "02", "100").InsertLines();
    FrmInvF& list = OpenMenu<FrmInvF>("KY31");
    const std::tuple<int, const char*> cases[] = {
        {1, "档案[01]在分项指标存货对照中已使用,不能删除!"},
        {2, "档案[02]在部门费用定额中已使用,不能删除!"},
    };
    for (const auto& [row, refusal] : cases) {
        list.VouchList.UserMark(row, true);
        ui.ExpectMessage("确认要删除记录吗?", suite::MsgAnswer::Yes).ExpectNotice(refusal);
        list.HXToolbar1_OnCommand(0, "delete", "");
        EXPECT_EQ(Codes(), (Codes_{"01", "02", "03"}));
    }
    list.VouchList.UserMark(3, true);
    ui.ExpectMessage("确认要删除记录吗?", suite::MsgAnswer::Yes);
    list.HXToolbar1_OnCommand(0, "delete", "");
    EXPECT_EQ(Codes(), (Codes_{"01", "02"}));
    // The header counts as a row: 3 is the header and the two indicators left.
    EXPECT_EQ(list.VouchList.RowCount(), 3);
    EXPECT_FALSE(HeldHere("ST090703"));
}

TEST_F(IndicatorTest, ARightHeldElsewhereRefusesTheCommand) {
    AddIndicator("01", "原材料费");
    FrmInvF& list = OpenMenu<FrmInvF>("KY31");
    suite::ScriptedUi otherUi;
    testsupport::Station other(account, "B", otherUi);
    // The other station takes the delete right on the same account first. The refusal replaces the
    // confirmation, so no question is queued here.
    ASSERT_TRUE(other.login->TaskExec("ST090703", -1));
    list.VouchList.UserMark(1, true);
    ui.ExpectNotice("[材料分项指标]正由站点 B 的用户 demo (演示用户) 使用, 请待其关闭后再试");
    list.Form_KeyDown(suite::kKeyDelete, 0);
    EXPECT_EQ(Codes(), (Codes_{"01"}));
}

TEST_F(IndicatorTest, BrowsingFollowsTheCodesAsTextAndStopsAtTheEnds) {
    // Compared as text, 10 comes before 9, so the last record is 9 and the one before it is 10.
    AddIndicator("10", "十");
    AddIndicator("9", "九");
    auto card = Card(false);
    card->Form_KeyDown(suite::kKeyPageDown, suite::kCtrlMask);  // last
    EXPECT_EQ(card->TxtCode.Text, "9");
    // Browsing to a stored row switches the card from adding to editing.
    EXPECT_TRUE(state().baseDataCards.indicatorEditing);
    card->Form_KeyDown(suite::kKeyPageDown, 0);
    EXPECT_EQ(card->TxtCode.Text, "9");
    EXPECT_FALSE(card->Toolbar1.Enabled("next"));
    card->Form_KeyDown(suite::kKeyPageUp, 0);
    EXPECT_EQ(card->TxtName.Text, "十");
    EXPECT_TRUE(card->Toolbar1.Enabled("next"));
}

}  // namespace
