/*
 * Exercises the two mapping lists, each a tree of codes beside a grid of mappings. A click in the
 * tree sets the condition the grid is loaded with, and later refreshes keep it. Add and edit open
 * a mapping card as a modal window and reload the grid afterwards, while delete works through the
 * marked rows one by one. The tests compare the grid with the tables, since the two may differ
 * until a refresh.
 */
#include <gtest/gtest.h>

#include "basedata/mapping_list.h"
#include "basedata_fixture.h"
#include "support/plan_builder.h"

namespace {

using basedata::Frminventorylist;
using basedata::FrmWhDepList;
using basedata::MappingCard;
using basedata_test::Drive;

struct MappingListTest : basedata_test::BaseDataTest {
    void SetUp() override {
        db().ExecuteScript(R"sql(
            insert into InventoryClass (cinvccode, cinvcname) values ('01','原材料'),('02','辅助材料'),('03','办公用品');
            insert into qv_invfx (cfxcode, cfxname) values ('A','原材料费'),('B','辅料费'),('C','办公费');
            insert into qv_invdz (cfxcode, cinvccode) values ('A','01'),('B','02'),('C','03');
            insert into inventory (cinvcode, cinvname, cinvccode) values ('X1','钢板','02');
            insert into warehouse (cwhcode, cwhname, bmrp) values ('1','一库',1),('2','二库',1),('9','废品库',0);
            insert into department (cdepcode, cdepname) values ('D1','一部'),('D2','二部');
            insert into qv_whdep (cwhcode, cdepcode) values ('1','D1'),('2','D1'),('2','D2');
        )sql");
        // The plan uses item X1 of class 02, which makes the mapping B to 02 the one that cannot
        // be deleted.
        testsupport::PlanBuilder(db()).Id(1).Code("P1").Line(testsupport::PlanLineBuilder(1, "X1").Quantity("2")).Insert();
    }
    std::vector<std::string> Column(basedata::MappingList& list, const char* field) {
        std::vector<std::string> out;
        int col = list.VouchList.ColIndex(field);
        // Row 0 is the header, so the data starts at row 1.
        for (int r = 1; r < list.VouchList.RowCount(); ++r) out.push_back(list.VouchList.CellText(r, col));
        return out;
    }
};

using Lines = std::vector<std::string>;

TEST_F(MappingListTest, TheTreeNarrowsTheListToTheCodesBelowTheNodeClicked) {
    Frminventorylist& list = OpenMenu<Frminventorylist>("KY32");
    // The root and one node for each of the three indicators. Node keys are the code with nd_ in
    // front, while the typed action names the bare code.
    EXPECT_EQ(list.treFile.Count(), 4);
    EXPECT_EQ(list.treFile.Node("nd_B").Text, "(B)辅料费");
    EXPECT_EQ(Column(list, "cinvccode"), (Lines{"01", "02", "03"}));
    list.Act(suite::FormAction::Parse("click node B"));
    EXPECT_EQ(Column(list, "cfxcode"), (Lines{"B"}));
    list.HXToolbar1_OnCommand(0, "refresh", "");  // the condition stays
    EXPECT_EQ(Column(list, "cfxcode"), (Lines{"B"}));
    list.Act(suite::FormAction::Parse("click node Root"));
    EXPECT_EQ(Column(list, "cfxcode"), (Lines{"A", "B", "C"}));

    FrmWhDepList& warehouses = OpenMenu<FrmWhDepList>("KY19");
    // The root and warehouses 1 and 2; warehouse 9 has bmrp 0 and gets no node.
    EXPECT_EQ(warehouses.treFile.Count(), 3);  // MRP warehouses only
    warehouses.treFile.UserClick("nd_2");
    EXPECT_EQ(Column(warehouses, "cdepcode"), (Lines{"D1", "D2"}));
}

TEST_F(MappingListTest, EditOpensTheCurrentRowOnceARowIsMarkedAndReloadsAfterwards) {
    Frminventorylist& list = OpenMenu<Frminventorylist>("KY32");
    ui.ExpectNotice("没有选择相关记录,请选择!");
    list.Form_KeyDown(118, 0);  // F7

    list.VouchList.UserMark(1, true);
    // Row 1 is marked but row 3 is current, and the card opens on row 3, the mapping C to 03.
    list.VouchList.UserSelectRow(3);
    ui.ExpectModal("材料分项指标存货对照修改", [this](suite::ModalWindow& w) {
          auto& card = dynamic_cast<MappingCard&>(w);
          EXPECT_EQ(card.Refedit[1].Text(), "03");
          EXPECT_TRUE(HeldHere("ST090802"));
          // Class 01 is mapped to A. An edit takes it over instead of refusing it, so A's row
          // disappears and C moves from 03 to 01.
          Drive(w, {"head cinvccode 01"});
          Drive(w, {"press save"});
      }).ExpectNotice("修改完成!");
    list.HXToolbar1_OnCommand(0, "edit", "");
    EXPECT_FALSE(HeldHere("ST090802"));
    EXPECT_EQ(Column(list, "cfxcode"), (Lines{"B", "C"}));
    EXPECT_EQ(Column(list, "cinvccode"), (Lines{"02", "01"}));  // "01" now maps to C, "03" to none
}

TEST_F(MappingListTest, AddStartsFromTheChosenNode) {
    FrmWhDepList& list = OpenMenu<FrmWhDepList>("KY19");
    // The clicked node fills in the first box of the new card, which stays open to change, and
    // still narrows the list when it reloads. That is why only the departments of warehouse 1 are
    // seen at the end.
    list.treFile.UserClick("nd_1");
    ui.ExpectModal("仓库部门对照增加", [](suite::ModalWindow& w) {
          auto& card = dynamic_cast<MappingCard&>(w);
          EXPECT_EQ(card.Refedit[0].Text(), "1");
          EXPECT_TRUE(card.Refedit[0].Enabled);
          Drive(w, {"head cdepcode D2", "key F6", "close"});
      }).ExpectNotice("保存成功!");
    list.Form_KeyDown(116, 0);  // F5
    EXPECT_EQ(Column(list, "cdepcode"), (Lines{"D1", "D2"}));
}

TEST_F(MappingListTest, DeletingSkipsRowsChangedMeanwhileAndRemovesTheOthers) {
    FrmWhDepList& list = OpenMenu<FrmWhDepList>("KY19");
    list.HXToolbar1_OnCommand(0, "selectall", "");
    // The grid still holds the row as it was loaded, so the delete finds it changed, reports it
    // and goes on. Of three marked rows the two of warehouse 2 go and this one stays.
    db().Execute("update qv_whdep set cdepcode='D2' where cwhcode='1'");
    ui.ExpectMessage("确实要删除所选择的记录吗?", suite::MsgAnswer::Yes, "提示")
        .ExpectNotice("此记录不存在或被他人修改过!");
    list.Form_KeyDown(suite::kKeyDelete, 0);
    EXPECT_EQ(Count("select count(*) from qv_whdep"), 1);
    EXPECT_EQ(Column(list, "cwhcode"), (Lines{"1"}));

    list.VouchList.UserMark(1, true);
    ui.ExpectMessage("确实要删除所选择的记录吗?", suite::MsgAnswer::No);
    list.HXToolbar1_OnCommand(0, "delete", "");
    // Answering No deletes nothing but still clears the marks.
    EXPECT_FALSE(list.VouchList.IsMarked(1));
    EXPECT_EQ(Count("select count(*) from qv_whdep"), 1);
}

TEST_F(MappingListTest, DeletingStopsAtAClassThatPlansUse) {
    Frminventorylist& list = OpenMenu<Frminventorylist>("KY32");
    // The marked rows are taken in the order 01, 02, 03. 01 is deleted, 02 is refused because of
    // the plan, and 03 is never reached, so two mappings remain and the first deletion is not
    // undone.
    list.HXToolbar1_OnCommand(0, "selectall", "");
    ui.ExpectMessage("确实要删除所选择的记录吗?", suite::MsgAnswer::Yes)
        .ExpectNotice("有属于此存货分类的存货已在Tavrel单中使用,不能删除!");
    list.HXToolbar1_OnCommand(0, "delete", "");
    EXPECT_EQ(Count("select count(*) from qv_invdz"), 2);
    EXPECT_EQ(Count("select count(*) from qv_invdz where cinvccode='01'"), 0);
    // The header and the three rows loaded at first, including the one already deleted.
    EXPECT_EQ(list.VouchList.RowCount(), 4);  // not refreshed
    EXPECT_FALSE(HeldHere("ST090803"));
}

TEST_F(MappingListTest, HotKeysNeedCtrlAloneAndEnabledButtons) {
    db().Execute("delete from qv_whdep");
    FrmWhDepList& list = OpenMenu<FrmWhDepList>("KY19");
    EXPECT_FALSE(list.Toolbar1.Enabled("edit"));
    // With no rows the buttons are disabled and the keys follow them, so neither a notice nor a
    // question is queued for these two calls.
    list.Form_KeyDown(118, 0);                // F7: edit is disabled
    list.Form_KeyDown(suite::kKeyDelete, 0);  // so is delete
    db().Execute("insert into qv_whdep (cwhcode, cdepcode) values ('1','D1')");
    // With Shift held as well the key does not refresh: the grid keeps its lone header although
    // the table now has a row.
    list.Form_KeyDown('R', suite::kCtrlMask | suite::kShiftMask);
    EXPECT_EQ(list.VouchList.RowCount(), 1);
    list.Form_KeyDown('R', suite::kCtrlMask);
    EXPECT_EQ(list.VouchList.RowCount(), 2);
    EXPECT_TRUE(list.Toolbar1.Enabled("edit"));
}

}  // namespace

namespace {

TEST_F(MappingListTest, ColumnDecimalsTakeTheLeadingPartOfTheFormat) {
    FrmWhDepList& list = OpenMenu<FrmWhDepList>("KY19");
    const struct {
        int decimals;
        const char* format;
    } cases[] = {{0, "0."}, {2, "0.00"}, {6, "0.000000"}, {8, "0.00000000"}, {12, "0.00000000"}, {-5, ""}};
    for (const auto& c : cases) {
        list.SetColumnDecimals("id", c.decimals);
        EXPECT_EQ(list.VouchList.ColumnFormat("id"), c.format) << c.decimals;
    }
    // The column is found whatever the case of its name. The format changes only the text shown;
    // the cell keeps the plain id.
    list.SetColumnDecimals("ID", 3);
    const int col = list.VouchList.ColIndex("id");
    EXPECT_EQ(list.VouchList.ShownText(1, col), list.VouchList.CellText(1, col) + ".000");
}

}  // namespace
