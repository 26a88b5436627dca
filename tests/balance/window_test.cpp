// The balance window in the portal: opening from its menu, the generation command with its
// refusals and question, marks by mode, adjusted quantities, rights between work stations, hot
// keys, the filter command and the stock pane.
#include <gtest/gtest.h>

#include "balance/balance_support.h"
#include "balance/window_fixture.h"
#include "suite/base/decimal.h"

namespace balancetest {
namespace {

using suite::MsgAnswer;

class WindowTest : public BalanceWindowTest {
protected:
    // Rows: 1 安全帽 3, 2 安全帽 5, 3 安全帽小计, 4 中性笔 4, 5 中性笔小计 (all purchased in full).
    void StoreOfficePlan() {
        // The first two lines share an item, so they get one subtotal of 3 + 5 = 8 and the third
        // line gets its own of 4. With the heading row the grid counts 6 rows, the figure the
        // tests below start from.
        Store({1, "P001",
               {{11, "0202002", "3", "2026-12-20"}, {12, "0202002", "5", "2026-12-22"}, {13, "0301002", "4"}},
               "0101", "03"});
    }
};

TEST_F(WindowTest, TheMenuOpensTheWindowWithTheFilteredBalance) {
    StoreOfficePlan();
    Store({2, "P002", {{21, "0301001", "2"}}, "0102", "03"});
    balance::FrmMatter& w = Open({{"部门编码", {"0101"}}});
    EXPECT_EQ(w.Caption(), "需求汇总平衡");
    // The heading and the five rows of P001; the plan of department 0102 would add a line and its
    // subtotal, making 8.
    EXPECT_EQ(w.VL1.RowCount(), 6);
    EXPECT_EQ(w.VL1.ListTitle, "需求汇总平衡");
    EXPECT_EQ(At(w, 3, "tziquantity"), "8");
    EXPECT_EQ(w.ComPu.Text(), "7_采购请购单显示模版");
    EXPECT_EQ(HeldRights(), (std::set<std::string>{"ST093500"}));
    EXPECT_EQ(w.Toolbar1.Count(), 16);
    EXPECT_FALSE(w.Toolbar1.Buttons("print").Tag.empty());
    EXPECT_FALSE(w.StockPaneShown());
}

TEST_F(WindowTest, ACancelledFilterOpensNothingAndGivesTheRightBack) {
    // Queued by hand because Open throws when no window comes up.
    ui.ExpectFilterCancel("ST[__]需求均衡列表");
    station.portal->ClickMenu("KY17");
    EXPECT_EQ(Current(), nullptr);
    EXPECT_TRUE(HeldRights().empty());
}

TEST_F(WindowTest, GeneratingRefusesAnEmptyListAndAListWithoutMarks) {
    balance::FrmMatter& w = Open();
    ui.ExpectNotice("没有记录,无法进行生单操作!", "提示");
    Do(w, "press makevouch");
    // The second station can take the generation right, so the refused command has given it back.
    // It must return it at once (the 0), or the next attempt would be refused for the right and
    // not for the missing marks.
    EXPECT_TRUE(other.login->TaskExec("ST093502", -1));
    other.login->TaskExec("ST093502", 0);

    StoreOfficePlan();
    // The plan was stored while the window was open; only the reload brings its rows into the
    // grid.
    Do(w, "press refresh");
    ui.ExpectNotice("请选择需要生单的记录!", "提示");
    Do(w, "press makevouch");
    EXPECT_EQ(HeldRights(), (std::set<std::string>{"ST093500"}));
}

TEST_F(WindowTest, AnsweringNoGeneratesNothingAndKeepsTheMarks) {
    StoreOfficePlan();
    balance::FrmMatter& w = Open();
    // Row 3 is the subtotal of the first item, which is what carries a mark in summary mode.
    Do(w, "open 3");
    ui.ExpectMessage("请确认要生成请购单吗?", MsgAnswer::No, "提示");
    Do(w, "press makevouch");
    EXPECT_EQ(Marked(w), (std::vector<std::string>{"0202002小计"}));
    EXPECT_EQ(Value("select count(*) from pu_appvouch"), "0");
}

TEST_F(WindowTest, GeneratingReloadsTheBalanceWithoutTheRowsTurnedIntoRequisitions) {
    StoreOfficePlan();
    balance::FrmMatter& w = Open();
    Do(w, "open 3");
    ui.ExpectMessage("请确认要生成请购单吗?", MsgAnswer::Yes, "提示");
    ui.ExpectNotice("生成请购单完成!请购单号: 0000000001", "提示");
    Do(w, "key Ctrl+S");
    // The 7 is the same number that leads the template text shown in ComPu.
    EXPECT_EQ(Value("select cCode || ' ' || iVTid from pu_appvouch"), "0000000001 7");
    // Both lines of 0202002 and their subtotal are gone: 6 - 3 leaves the heading, the line of
    // 0301002 and its subtotal.
    EXPECT_EQ(w.VL1.RowCount(), 3);
    EXPECT_EQ(At(w, 1, "cinvcode"), "0301002");
    EXPECT_EQ(HeldRights(), (std::set<std::string>{"ST093500"}));
}

TEST_F(WindowTest, InSummaryModeOnlySubtotalRowsCarryMarks) {
    StoreOfficePlan();
    balance::FrmMatter& w = Open();
    // Opening a detail row in this mode does nothing and says nothing; a notice would fail the
    // test at its end, as none is announced.
    Do(w, "open 1");
    EXPECT_TRUE(Marked(w).empty());
    Do(w, "open 3");
    EXPECT_EQ(Marked(w), (std::vector<std::string>{"0202002小计"}));
    // Opening a row toggles its mark, so the second time takes it off.
    Do(w, "open 3");
    EXPECT_TRUE(Marked(w).empty());
    // A mark the mode does not allow comes off again with the reason.
    ui.ExpectNotice("按存货汇总生单,只能选择小计行!", "提示");
    // Announced twice because the action marks two detail rows, 1 and 4, and each is refused with
    // its own notice.
    ui.ExpectNotice("按存货汇总生单,只能选择小计行!", "提示");
    Do(w, "mark 1,4");
    EXPECT_TRUE(Marked(w).empty());
    ui.ExpectMessage("确认要全选吗?", MsgAnswer::Yes, "提示");
    Do(w, "key Ctrl+U");
    // Selecting all passes over the detail rows without notices and takes only the subtotals in
    // rows 3 and 5.
    EXPECT_EQ(Marked(w), (std::vector<std::string>{"0202002小计", "0301002小计"}));
    Do(w, "key Ctrl+G");
    EXPECT_TRUE(Marked(w).empty());
}

TEST_F(WindowTest, InDetailModeAnItemsRowsAreMarkedTogetherAndSubtotalsNever) {
    // Switches from summary to detail mode; set before Open so that the window starts with it.
    SetOption("7205", "0");
    StoreOfficePlan();
    balance::FrmMatter& w = Open();
    // Rows 1 and 2 hold the same item, so opening either one marks or unmarks both.
    Do(w, "open 2");
    EXPECT_EQ(Marked(w), (std::vector<std::string>{"0202002", "0202002"}));
    Do(w, "open 1");
    EXPECT_TRUE(Marked(w).empty());
    // Opening a subtotal is ignored silently, while marking one directly, as with row 5 below, is
    // answered with a notice.
    Do(w, "open 3");
    ui.ExpectNotice("按单据行生单,请选择存货的计划行,不能选择小计行!", "提示");
    Do(w, "mark 5");
    EXPECT_TRUE(Marked(w).empty());

    // Set in the grid only, not in the database, so a reload would lose it. Selecting all then
    // skips row 4 without a word; marking it directly gives the reason.
    balance::SetCell(w.VL1, 4, "cbs", "t");  // turned into a requisition by a run
    ui.ExpectMessage("确认要全选吗?", MsgAnswer::Yes, "提示");
    Do(w, "press selectall");
    EXPECT_EQ(Marked(w), (std::vector<std::string>{"0202002", "0202002"}));
    ui.ExpectNotice("该行已生成请购单,不能再选择!", "提示");
    Do(w, "mark 4");
    EXPECT_EQ(Marked(w), (std::vector<std::string>{"0202002", "0202002"}));
    Do(w, "open 1");
    EXPECT_TRUE(Marked(w).empty());
    ui.ExpectMessage("确认要全选吗?", MsgAnswer::No, "提示");
    Do(w, "press selectall");
    EXPECT_TRUE(Marked(w).empty());
}

TEST_F(WindowTest, AdjustedPlannedQuantitiesReachTheSubtotalAndTheRequisition) {
    StoreLayout({{"selcol", "选择"}, {"cinvcode", "存货编码"}, {"puiquantity", "计划采购量"}, {"tziquantity", "请购数量"}});
    StoreOfficePlan();
    balance::FrmMatter& w = Open();
    // Without the edit command no cell is open, and the attempt is an error instead of a notice.
    EXPECT_THROW(Do(w, "cell 1 puiquantity 7"), suite::Error);

    Do(w, "press edit");
    EXPECT_EQ(HeldRights(), (std::set<std::string>{"ST093500", "ST093503"}));
    EXPECT_THROW(Do(w, "cell 1 tziquantity 7"), suite::Error);  // only 计划采购量 opens
    ui.ExpectNotice("计划采购量不能为负数!", "提示");
    Do(w, "cell 1 puiquantity -1");
    // The refused figure is replaced by the former one, and the subtotal still stands at 3 + 5 =
    // 8.
    EXPECT_EQ(At(w, 1, "puiquantity"), "3");
    EXPECT_EQ(At(w, 3, "tziquantity"), "8");
    Do(w, "cell 1 puiquantity 7.456");
    // The figure is rounded to two places on its way to the requisition quantity, 7.456 to 7.46,
    // and the subtotal adds the rounded one: 7.46 + 5 = 12.46.
    EXPECT_EQ(At(w, 1, "tziquantity"), "7.46");
    EXPECT_EQ(At(w, 3, "tziquantity"), "12.46");
    Do(w, "cell 3 puiquantity 9");  // a subtotal row is never edited
    // No error and no notice here, unlike a closed column. The planned subtotal also keeps its 8
    // after row 1 was changed; only the subtotal of 请购数量 follows the edits.
    EXPECT_EQ(At(w, 3, "puiquantity"), "8");

    Do(w, "open 3");
    ui.ExpectMessage("请确认要生成请购单吗?", MsgAnswer::Yes, "提示");
    ui.ExpectNotice("生成请购单完成!请购单号: 0000000001", "提示");
    Do(w, "press makevouch");
    // The value comes from the marked subtotal with its adjustment, not from the 8 the plan lines
    // hold.
    EXPECT_EQ(Value("select fQuantity from pu_appvouchs"), "12.46");
    // The generation gives the edit right back; the reload shows the stored layout again.
    EXPECT_EQ(HeldRights(), (std::set<std::string>{"ST093500"}));
    EXPECT_THROW(Do(w, "cell 1 puiquantity 1"), suite::Error);
}

// 计划采购量 typed in any form the one rule takes gives the same quantity to requisition and the
// same subtotal; any other form is refused whole, saying so, and the cell keeps its figure.
TEST_F(WindowTest, APlannedQuantityTypedInAnyFormGivesTheSameFigures) {
    StoreLayout({{"selcol", "选择"}, {"cinvcode", "存货编码"}, {"puiquantity", "计划采购量"}, {"tziquantity", "请购数量"}});
    StoreOfficePlan();
    balance::FrmMatter& w = Open();
    Do(w, "press edit");
    // Each expected subtotal is the typed figure plus the 5 of row 2, so 2,000 gives 2005 and
    // 1,250.50 gives 1255.5. The last pair also sets the figure the refused forms below must leave
    // in place.
    const std::pair<const char*, const char*> taken[] = {
        {"2000", "2005"}, {"2,000", "2005"}, {" 2,000 ", "2005"}, {"+2,000.00", "2005"}, {"1,250.50", "1255.5"}};
    for (const auto& [typed, subtotal] : taken) {
        SCOPED_TRACE(typed);
        // Called on the grid directly, so the typed text, blanks and commas included, arrives
        // exactly as written and doesn't pass through the parsing of an action line.
        ASSERT_TRUE(w.VL1.UserEditCell(1, w.VL1.ColIndex("puiquantity"), typed));
        // Compared as decimals, since the two columns may write the same figure differently.
        EXPECT_EQ(suite::Decimal::FromText(At(w, 1, "tziquantity")), suite::Decimal::FromText(At(w, 1, "puiquantity")));
        EXPECT_EQ(suite::Decimal::FromText(At(w, 3, "tziquantity")).ToString(), subtotal);
    }
    for (const char* typed : {"1,25,0", "2 000", "12kg"}) {
        SCOPED_TRACE(typed);
        ui.ExpectNotice(std::string("计划采购量: ") + typed + " 不是数字!", "提示");
        EXPECT_FALSE(w.VL1.UserEditCell(1, w.VL1.ColIndex("puiquantity"), typed));
        // Still the last accepted figure, 1,250.50: a refused form is not read in part, so "12kg"
        // doesn't become 12.
        EXPECT_EQ(At(w, 1, "tziquantity"), "1250.5");
    }
}

TEST_F(WindowTest, WithoutAPlannedQuantityColumnEditOpensNoColumn) {
    // The field is the same as in the tests above and only the caption differs. The edit command
    // finds its column by the caption 计划采购量, so a renamed column stays closed.
    StoreLayout({{"selcol", "选择"}, {"cinvcode", "存货编码"}, {"puiquantity", "采购量"}});
    StoreOfficePlan();
    balance::FrmMatter& w = Open();
    Do(w, "key Ctrl+T");
    for (int col = 0; col < w.VL1.ColCount(); ++col) EXPECT_FALSE(w.VL1.ColCanModify(col)) << w.VL1.ColKey(col);
}

TEST_F(WindowTest, TheColumnCommandEndsTheEditState) {
    StoreLayout({{"selcol", "选择"}, {"cinvcode", "存货编码"}, {"puiquantity", "计划采购量"}});
    StoreOfficePlan();
    balance::FrmMatter& w = Open();
    Do(w, "press edit");
    Do(w, "cell 1 puiquantity 4");
    // Returning nullopt stands for a dialog left without a new layout; the edit state ends even
    // then.
    ui.ExpectColumnDialog("7235", [](suite::ColumnLayout) { return std::nullopt; });
    Do(w, "key Ctrl+M");
    EXPECT_THROW(Do(w, "cell 1 puiquantity 5"), suite::Error);
    // The adjusted figure is still in the grid, so ending the edit state did not reload the stored
    // 3.
    EXPECT_EQ(At(w, 1, "puiquantity"), "4");
}

TEST_F(WindowTest, RightsHeldByAnotherStationRefuseTheCommands) {
    StoreOfficePlan();
    balance::FrmMatter& w = Open();
    // One right for each command tried below: filter, generate and edit. They can be taken
    // although the window is open, so its own right, ST093500, doesn't exclude them.
    for (const char* right : {"ST093501", "ST093502", "ST093503"}) ASSERT_TRUE(other.login->TaskExec(right, -1));
    ui.ExpectNotice("功能权限互斥!", "提示");
    Do(w, "press filter");
    ui.ExpectNotice("功能权限互斥!", "提示");
    Do(w, "press makevouch");
    // Filter and generation give the general notice; edit names the station and user holding the
    // right.
    ui.ExpectNotice("[需求汇总平衡]正由站点 B 的用户 demo (演示用户) 使用, 请待其关闭后再试", "提示");
    Do(w, "press edit");
}

TEST_F(WindowTest, HotKeysRunWithExactlyTheirModifiers) {
    StoreOfficePlan();
    balance::FrmMatter& w = Open();
    // No dialog or notice is announced for these three keys, so if one of them ran its command the
    // test would fail at its end.
    Do(w, "key Ctrl+Shift+S");
    Do(w, "key Ctrl+Shift+M");
    Do(w, "key Alt+U");
    ui.ExpectNotice("请选择需要生单的记录!", "提示");
    Do(w, "key Ctrl+S");
    ui.ExpectFilterCancel("ST[__]需求均衡列表");
    Do(w, "key Shift+F3");
    EXPECT_EQ(w.VL1.RowCount(), 6);  // reloaded with the condition it had
    w.Toolbar1.Enable("makevouch", false);
    // The hot key obeys the state of its button: with generation disabled it stays silent, where
    // above it asked for marks.
    Do(w, "key Ctrl+S");
}

TEST_F(WindowTest, TheFilterCommandReloadsWithTheNewCondition) {
    StoreOfficePlan();
    Store({2, "P002", {{21, "0301001", "2"}}, "0102", "03"});
    balance::FrmMatter& w = Open();
    // The heading, the five rows of the first plan, and one line with its subtotal for the second.
    EXPECT_EQ(w.VL1.RowCount(), 8);
    ui.ExpectFilter("ST[__]需求均衡列表", {{"部门编码", {"0102"}}});
    Do(w, "press filter");
    EXPECT_EQ(w.VL1.RowCount(), 3);
    EXPECT_EQ(At(w, 1, "autoid"), "21");
    // The right taken for filtering is given back once the reload is done.
    EXPECT_EQ(HeldRights(), (std::set<std::string>{"ST093500"}));
}

TEST_F(WindowTest, AnotherMenuCallHandsOverTheConditionWithoutReloading) {
    StoreOfficePlan();
    balance::FrmMatter& w = Open();
    Store({2, "P002", {{21, "0301001", "2"}}, "0102", "03"});
    // The filter is asked again, but the menu returns to the window already open and only hands it
    // the new condition. The grid keeps its 6 rows until refresh applies that condition and leaves
    // 3.
    balance::FrmMatter& again = Open({{"部门编码", {"0102"}}});
    EXPECT_EQ(&again, &w);
    EXPECT_EQ(w.VL1.RowCount(), 6);
    Do(w, "press refresh");
    EXPECT_EQ(w.VL1.RowCount(), 3);
}

TEST_F(WindowTest, ClosingTheWindowGivesEveryRightBack) {
    StoreOfficePlan();
    balance::FrmMatter& w = Open();
    Do(w, "press edit");
    // Makes sure there are two rights to give back, that of the window and that of editing;
    // otherwise the check after closing would prove little.
    ASSERT_EQ(HeldRights().size(), 2u);
    station.portal->CloseTab(station.portal->CurrentTab());
    EXPECT_TRUE(HeldRights().empty());
    // Being able to take both from the second station shows they are free for others too, not
    // merely missing from this session.
    for (const char* right : {"ST093500", "ST093503"}) EXPECT_TRUE(other.login->TaskExec(right, -1)) << right;
}

TEST_F(WindowTest, TheStockPaneShowsTheCurrentItemPerWarehouse) {
    SetOption("7244", "1");
    Store({1, "P001", {{11, "0201001", "10"}, {12, "0202002", "1"}}});
    balance::FrmMatter& w = Open();
    ASSERT_TRUE(w.StockPaneShown());
    EXPECT_EQ(w.VSG.Rows(), 1);  // columns, no warehouse yet
    EXPECT_EQ(w.VSG.Cols(), 9);
    // Row 1 is the first item and row 2 its subtotal, so going to row 2 first shows that a
    // subtotal leaves the pane empty.
    Do(w, "line 2");  // a subtotal row names no item
    EXPECT_EQ(w.VSG.Rows(), 1);
    Do(w, "line 1");  // 六角螺栓: 300 in 01, 2500 in 02
    // The headings, two warehouses and the total row, 300 + 2500 = 2800.
    ASSERT_EQ(w.VSG.Rows(), 4);
    EXPECT_EQ(w.VSG.TextMatrix(0, 7), "现存数量");
    // The warehouse code sits in a column of width 0: hidden from the user, yet still readable by
    // the checks below.
    EXPECT_EQ(w.VSG.ColWidth(5), 0);
    EXPECT_EQ(w.VSG.TextMatrix(1, 5) + " " + w.VSG.TextMatrix(1, 7), "01 300");
    EXPECT_EQ(w.VSG.TextMatrix(2, 5) + " " + w.VSG.TextMatrix(2, 7), "02 2500");
    EXPECT_TRUE(w.VSG.IsSubtotal(3));
    EXPECT_EQ(w.VSG.TextMatrix(3, 1), "合计");
    EXPECT_EQ(w.VSG.TextMatrix(3, 7), "2800");
    EXPECT_EQ(w.VSG.TextMatrix(3, 8), "2800");
}

TEST_F(WindowTest, WithWarehousesByDepartmentThePaneShowsWhatPlansOccupy) {
    SetOption("7244", "1");
    SetOption("7247", "1");
    Store({1, "P001", {{11, "0201001", "10"}, {12, "0201001", "20"}}});
    account.Db().Execute("update qv_MaterialAppVouchs set cpcode = 'bsuscess' where autoid = 12");
    account.Db().Execute("insert into qv_materialappvouchs_detail (qvautoid, cwhcode, cinvcode, iquantity)"
                         " values (12, '02', '0201001', 20)");
    balance::FrmMatter& w = Open({{"仓库编码", {"02"}}});
    Do(w, "line 2");
    Do(w, "line 1");
    ASSERT_EQ(w.VSG.Cols(), 10);
    ASSERT_EQ(w.VSG.Rows(), 3);  // only warehouse 02 was chosen
    EXPECT_EQ(w.VSG.TextMatrix(0, 9), "已占用现存量");
    EXPECT_EQ(w.VSG.TextMatrix(1, 9), "20");
    EXPECT_EQ(w.VSG.TextMatrix(2, 9), "20");
    EXPECT_EQ(At(w, 1, "iusecurrent"), "10");
    // The choice made in the filter by code 02 is kept in the station's state as the warehouse's
    // name.
    EXPECT_EQ(station.state->warehousePick.text, "五金库");
}

}  // namespace
}  // namespace balancetest
