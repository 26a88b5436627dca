// The older tracking window and its filter dialog: the condition the dialog builds, the grid of
// plan lines with their documents, the row mark, the subtotal switch, export, print and preview.
#include "planlist/planlist_fixture.h"

#include <unistd.h>

#include <filesystem>

#include "planlist/frm_filter.h"
#include "planlist/frm_follow.h"
#include "planlist/made_documents.h"
#include "suite/files/html_table.h"
#include "suite/services/data_rights.h"

namespace planlisttest {
namespace {

// Most tests go through Confirm: the filter dialog is loaded, filled and confirmed, leaves its
// condition in state().tracking.followWhere and closes, and the tracking window becomes the
// current tab with its grid read by that condition. The three plans differ so that each part of
// the condition shows in the rows: P001 has documents, P002 has none, P003 is not verified.
class FollowTest : public PlanListTest {
protected:
    FollowTest() {
        Store({1, "P001", "0101", true, false, {{11, "0101001", "10", "10", "QG001", "", "", "", "", "501"}}});
        Store({2, "P002", "0102", true, false, {{21, "0201001", "4", "4"}}});
        // The first flag is false here, so P003 has no verifier and is listed only when Check1 is
        // ticked.
        Store({3, "P003", "0102", false, false, {{31, "0201004", "2", "2"}}});
        StoreMadeDocuments(account.Db());
    }
    planlist::FrmFilter& Filter() {
        // Casting to a reference throws if the key yields a window of another type, so a wrong key
        // ends the test at once.
        return dynamic_cast<planlist::FrmFilter&>(*station->windows->Take(planlist::kFilterKey, state()));
    }
    planlist::FrmFollow& Follow() {
        return dynamic_cast<planlist::FrmFollow&>(*station->windows->Take(planlist::kFollowKey, state()));
    }
    // The dialog as it opens, confirmed: the older window shows as a tab.
    planlist::FrmFollow& Confirm(std::function<void(planlist::FrmFilter&)> fill = {}) {
        planlist::FrmFilter& dialog = Filter();
        // Loaded before `fill` runs, so that a test changes the dialog in the state a user finds
        // it in, with its dates already set.
        dialog.EnsureLoaded();
        if (fill) fill(dialog);
        dialog.Command1_Click();
        EXPECT_FALSE(dialog.Loaded());
        auto* w = dynamic_cast<planlist::FrmFollow*>(Current());
        // A fatal ASSERT cannot be used in a function that returns a reference, since it returns
        // nothing; throwing stops the test instead of going on with a null window.
        if (!w) throw std::runtime_error("no older tracking window");
        return *w;
    }
    static std::vector<std::string> Column(const suite::FlexGrid& g, int col) {
        std::vector<std::string> out;
        for (int r = 1; r < g.Rows(); ++r) out.push_back(g.TextMatrix(r, col));
        return out;
    }
};

TEST_F(FollowTest, TheDialogsConditionIsBuiltFromTheBoxesWithTheirValuesQuoted) {
    planlist::FrmFilter& dialog = Filter();
    dialog.EnsureLoaded();
    struct Case {
        std::function<void()> fill;
        std::string where;
    };
    // The texts are compared exactly, spaces included: each clause brings its own leading and
    // trailing blank, so two joined clauses stand two blanks apart. Unticked, Check1 adds the
    // clause for verified plans; ticked with empty boxes, the condition is empty.
    const Case cases[] = {
        {[&] { dialog.Check1.SetValue(suite::vbChecked); }, ""},
        {[] {}, " and length(trim(coalesce(chandler,'')))>0  "},
        {[&] {
             dialog.Check1.SetValue(suite::vbChecked);
             dialog.RefEdit[3].SetText("0101001");
         },
         " and cinvcode>='0101001' "},
        {[&] {
             dialog.Check1.SetValue(suite::vbChecked);
             dialog.RefEdit[15].SetText("是");
         },
         " and bappend='1' "},
        {[&] {
             dialog.Check1.SetValue(suite::vbChecked);
             // Box 11 is filled before box 2, yet the due date comes first in the result: the
             // clauses do not follow the order of filling. The quote in P'0 is doubled.
             dialog.RefEdit[11].SetText("P'0");
             dialog.RefEdit[2].SetText("2026-12-31");
         },
         " and dduedate<='2026-12-31'  and ccode>='P''0' "},
    };
    for (const Case& c : cases) {
        dialog.Check1.SetValue(suite::vbUnchecked);
        // Loading fills boxes 9 and 10 with dates and the previous case leaves its own values, so
        // all the boxes are emptied before each case.
        for (int i = 1; i <= 15; ++i) dialog.RefEdit[static_cast<size_t>(i)].SetText("");
        c.fill();
        EXPECT_EQ(dialog.BuildCondition(), c.where);
    }
}

TEST_F(FollowTest, TheRequirementTypeBoxesOfferTheTypesInUse) {
    planlist::FrmFilter& dialog = Filter();
    dialog.EnsureLoaded();
    dialog.Check1.SetValue(suite::vbChecked);
    // The choice is queued before the box is opened, because the reference dialog is answered
    // while the action runs.
    ui.ExpectChooseRows("需求类型参照", std::vector<size_t>{1});
    Do(dialog, "refer 8");
    EXPECT_EQ(dialog.RefEdit[8].Value(), "02");
    // Box 8 is the upper end of its range, hence the <=. The two date clauses come from the values
    // the dialog opened with, which this test leaves alone.
    EXPECT_EQ(dialog.BuildCondition(), " and crdcode<='02'  and ddate>='2026-12-01'  and ddate<='2026-12-31' ");
}

TEST_F(FollowTest, TheVoucherDateRangeOpensOnTheBusinessMonth) {
    // December must end in its own year, 2028 is a leap year, and 2100 is not, being divisible by
    // 100 but not by 400.
    const std::tuple<std::string, std::string, std::string> cases[] = {
        {"2026-05-10", "2026-05-01", "2026-05-31"},
        {"2026-12-15", "2026-12-01", "2026-12-31"},
        {"2028-02-10", "2028-02-01", "2028-02-29"},
        {"2100-02-10", "2100-02-01", "2100-02-28"},
    };
    for (const auto& [date, first, last] : cases) {
        EXPECT_EQ(planlist::FirstDayOfMonth(date), first);
        EXPECT_EQ(planlist::LastDayOfMonth(date), last);
    }
    planlist::FrmFilter& dialog = Filter();
    dialog.EnsureLoaded();
    EXPECT_EQ(dialog.RefEdit[9].Text(), "2026-12-01");
    EXPECT_EQ(dialog.RefEdit[10].Text(), "2026-12-31");
    EXPECT_EQ(dialog.Check1.Value(), suite::vbUnchecked);
}

TEST_F(FollowTest, EnterMovesOnAndTheReferenceBoxesLightUpWhileFocused) {
    planlist::FrmFilter& dialog = Filter();
    dialog.EnsureLoaded();
    Do(dialog, "focus 5");
    // Box 5 turns to 0xFFFFFF while it has the focus and goes back once Enter has moved on; box 1
    // keeps its colour even when focused.
    EXPECT_EQ(dialog.RefEdit[5].BackColor, 0xFFFFFF);
    Do(dialog, "enter 5");
    EXPECT_EQ(dialog.Focus.Focused(), "RefEdit6");
    EXPECT_EQ(dialog.RefEdit[5].BackColor, 0x8000000F);
    Do(dialog, "focus 1");
    EXPECT_EQ(dialog.RefEdit[1].BackColor, 0x8000000F);
    Do(dialog, "focus 15");
    Do(dialog, "enter 15");
    // Box 15 is the last, so Enter leaves the focus where it is.
    EXPECT_EQ(dialog.Focus.Focused(), "RefEdit15");
}

TEST_F(FollowTest, ConfirmingTracksTheVerifiedPlansOfTheCondition) {
    auto& w = Confirm();
    // With nothing filled in, the condition is the month of the business date and the clause for
    // verified plans, which comes last. P003 is therefore missing from the rows below.
    EXPECT_EQ(state().tracking.followWhere, " and ddate>='2026-12-01'  and ddate<='2026-12-31'  and length(trim(coalesce(chandler,'')))>0  ");
    EXPECT_EQ(station->portal->Tabs().back().key, "frmFollow_key");
    EXPECT_EQ(Column(w.VL1, 2), (std::vector<std::string>{"P001", "P002"}));
    EXPECT_EQ(w.Label2.Caption, "记录总数：2");
    // The first row follows the line into each kind of document made from it.
    const std::pair<int, const char*> cells[] = {{17, "QG001"}, {18, "10"}, {19, "HT001"}, {20, "8"}, {22, "PO001"},
                                                 {23, "8"},     {25, "DH001"}, {26, "6"}, {28, "RK001"}, {29, "5"},
                                                 {31, "LL001"}, {32, "3"},  {34, "CK001"}, {35, "2"}, {37, "11"}};
    for (const auto& [col, text] : cells) EXPECT_EQ(w.VL1.TextMatrix(1, col), text) << col;
    // P002 was stored without a requisition, so its row stays in the grid with these cells empty.
    EXPECT_EQ(w.VL1.TextMatrix(2, 17), "");
    EXPECT_EQ(w.VL1.TextMatrix(0, 0), "选择");
    // Width 0 hides the column but keeps its text: QG001 was read from it just above.
    EXPECT_EQ(w.VL1.ColWidth(17), 0);
    EXPECT_EQ(w.VL1.ColWidth(18), 1200);
    EXPECT_EQ(w.VL1.ColFormat(35), "0.00");
    // Opened with subtotal rows hidden: the button offers to show them.
    EXPECT_EQ(w.Toolbar1.Buttons("yc").Caption, "显示");
}

TEST_F(FollowTest, TheDepartmentRightsJoinTheConditionAndCancellingKeepsIt) {
    suite::SetUserRestricted(account.Db(), "demo", "演示用户", true);
    // Once restricted, the user sees only the granted department 0102, so P001 of 0101 falls out.
    // Check1 is ticked below, which brings in the unverified P003.
    suite::GrantDataRight(account.Db(), "demo", "Department", "W", "0102");
    SetOption("ST", "7241", "1");
    auto& w = Confirm([](planlist::FrmFilter& d) { d.Check1.SetValue(suite::vbChecked); });
    EXPECT_EQ(Column(w.VL1, 2), (std::vector<std::string>{"P002", "P003"}));
    const std::string where = state().tracking.followWhere;
    // The answer to the dialog is queued before F3, as the modal runs inside that key press.
    // Cancelling must leave both the stored condition and the rows as they were.
    ui.ExpectModal("过滤条件选择-计划跟踪", [](suite::ModalWindow& m) { EXPECT_TRUE(m.ModalAction("press cancel")); });
    Do(w, "key F3");
    EXPECT_EQ(state().tracking.followWhere, where);
    EXPECT_EQ(Column(w.VL1, 2), (std::vector<std::string>{"P002", "P003"}));
}

TEST_F(FollowTest, AConditionTheDatabaseRefusesEndsWithItsMessage) {
    // The condition is written straight into the state, past the dialog, because the dialog builds
    // none that the database would refuse.
    state().tracking.followWhere = " and nosuchcolumn=1";
    ui.ExpectNotice("查询超时!", "提示");
    auto& w = Follow();
    station->portal->ShowForm(w, "ST", planlist::kFollowKey, false, true, nullptr);
    // Only the caption row is left, and the label below it carries no count.
    EXPECT_EQ(w.VL1.Rows(), 1);
    EXPECT_EQ(w.Label2.Caption, "记录总数:");
}

TEST_F(FollowTest, ADoubleClickMovesTheMarkAndOpensThePane) {
    auto& w = Confirm();
    // Row 0 holds the captions, so a double click there neither marks a row nor opens the pane.
    Do(w, "open 0");
    EXPECT_FALSE(w.PaneShown());
    Do(w, "open 2");
    EXPECT_EQ(w.VL1.TextMatrix(2, 0), "Y");
    // The mark colours the row as well: 255 * 65536 = 16711680 while it is marked, and 0 after the
    // mark has moved to another row.
    EXPECT_EQ(*w.VL1.CellForeColor(2, 3), 255L * 65536);
    EXPECT_TRUE(w.PaneShown());
    EXPECT_EQ(state().tracking.planCode, "P002");
    // The code is emptied for a line without a requisition; a value left over from another line
    // would make the pane show that line's documents.
    EXPECT_EQ(state().tracking.requisitionCode, "");
    Do(w, "open 1");
    EXPECT_EQ(w.VL1.TextMatrix(2, 0), "");
    EXPECT_EQ(*w.VL1.CellForeColor(2, 3), 0);
    EXPECT_EQ(w.VL1.TextMatrix(1, 0), "Y");
    EXPECT_EQ(state().tracking.requisitionCode, "QG001");
    EXPECT_EQ(state().tracking.autoId, "11");
    // The caption row and one data row: the pane opens on the plan itself.
    ASSERT_EQ(w.PT2.VL3.Rows(), 2);
    EXPECT_EQ(w.PT2.VL3.TextMatrix(1, 2), "P001");
    // The marked row double-clicked again loses its mark and still shows its line.
    Do(w, "open 1");
    EXPECT_EQ(w.VL1.TextMatrix(1, 0), "");
    EXPECT_TRUE(w.PaneShown());
    // The kinds of the pane; "lc" opens the document under the pane's cursor.
    Do(w, "click kind 8");
    ASSERT_EQ(w.PT2.VL3.Rows(), 2);
    EXPECT_EQ(w.PT2.VL3.TextMatrix(1, 2), "CK001");
    Do(w, "line doc 1");
    Do(w, "key Ctrl+L");
    EXPECT_EQ(CommandLines().back(), "ID:ST020202&&&Name:材料出库单&&&SubSysID:ST&&&AuthID:ASM0401&&&CmdLine:\t100");
    Do(w, "key Ctrl+F");
    EXPECT_FALSE(w.PaneShown());
    Do(w, "key Ctrl+Shift+F");
    // The pane is already closed here, so this shows that the chord with Shift does not bring it
    // back.
    EXPECT_FALSE(w.PaneShown());
}

TEST_F(FollowTest, TheSubtotalSwitchHidesAndShowsSubtotalRows) {
    auto& w = Confirm();
    // The stored plans give no subtotal row, so one is added by hand. The leading tab leaves
    // column 0, the mark's column, empty and puts the text into column 1.
    w.VL1.AddItem("\t 小计 ");
    const int subtotal = w.VL1.Rows() - 1;
    // The window opens with subtotals hidden, so the first switch shows them and the button then
    // offers to hide them.
    Do(w, "key Ctrl+H");
    EXPECT_EQ(w.Toolbar1.Buttons("yc").Caption, "隐藏");
    EXPECT_FALSE(w.VL1.RowHidden(subtotal));
    EXPECT_EQ(w.Toolbar1.Buttons("yc").Tag, "ICOMMON|compose");
    Do(w, "press yc");
    EXPECT_TRUE(w.VL1.RowHidden(subtotal));
    EXPECT_EQ(w.Toolbar1.Buttons("yc").Tag, "ICOMMON|showchild_mode");
    // A subtotal row takes no mark.
    Do(w, "open " + std::to_string(subtotal));
    // The row is not only hidden but refused: a subtotal stands for no single plan line that the
    // pane could follow.
    EXPECT_EQ(w.VL1.TextMatrix(subtotal, 0), "");
    EXPECT_FALSE(w.PaneShown());
}

TEST_F(FollowTest, ExportWritesTheGridUnderItsTitle) {
    auto& w = Confirm();
    // Called directly so that VL2 can be looked at before any file is written.
    w.PrepareExportGrid();
    // The title takes a row of its own on top, so the captions move to row 1 and the first plan
    // line to row 2.
    EXPECT_EQ(w.VL2.Rows(), w.VL1.Rows() + 1);
    EXPECT_EQ(w.VL2.TextMatrix(0, 5), "计划跟踪");
    EXPECT_TRUE(w.VL2.CellFontBold(0, 1));
    EXPECT_EQ(w.VL2.TextMatrix(1, 2), "Tavrel单号");
    EXPECT_EQ(w.VL2.TextMatrix(2, 2), "P001");
    // A column hidden in the window stays hidden in the export.
    EXPECT_EQ(w.VL2.ColWidth(17), 0);
    EXPECT_TRUE(w.VL2.MergeCol(16));
    EXPECT_FALSE(w.VL2.MergeCol(15));
    // Each export writes a workbook of its own in the output folder and says where. The names
    // count up process-wide: the one after a probe's is the export's.
    const std::string stem = "计划跟踪-" + std::to_string(::getpid());
    std::vector<std::string> written;
    for (int n = 0; n < 2; ++n) {
        // The probe uses up one number itself. If it is given 0007, the export gets 7 + 1 = 8,
        // which is padded back to 0008 for the expected path.
        const std::string probe = suite::NewOutputPath(station->config.outputFolder, stem, "", ".xlsx").filename();
        const int next = std::stoi(probe.substr(stem.size() + 1, 4)) + 1;
        std::string number = std::to_string(next);
        number.insert(0, 4 - number.size(), '0');
        written.push_back((std::filesystem::path(station->config.outputFolder) / (stem + "-" + number + ".xlsx")).string());
        // The path has to be known before the button is pressed, since the notice is matched while
        // the export runs.
        ui.ExpectNotice("已导出到 " + written.back());
        Do(w, "press sc");
        EXPECT_TRUE(std::filesystem::exists(written.back()));
    }
    EXPECT_NE(written[0], written[1]);
}

TEST_F(FollowTest, PrintAndPreviewGoThroughThePrintControlAndLeaveNoFiles) {
    auto& w = Confirm();
    Do(w, "press yl");
    Do(w, "press dy");
    const auto& printed = w.PrintControl1.Printed();
    ASSERT_EQ(printed.size(), 2u);
    // The order of the records follows the two presses: yl gives the preview and dy the print.
    EXPECT_EQ(printed[0].kind, "preview");
    EXPECT_EQ(printed[1].kind, "print");
    ASSERT_TRUE(w.PrintControl1.Taken());
    EXPECT_EQ(w.PrintControl1.Taken()->title, "计划跟踪");
    // The window's own grid must still have its corner caption after both outputs.
    EXPECT_EQ(w.VL1.TextMatrix(0, 0), "选择");
    for (const char* file : {"tStyle.xml", "tData.xml"})
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(station->config.componentFolder) / file));
}

TEST_F(FollowTest, ClosingTheOlderWindowLeavesPlanTrackingItsRight) {
    ui.ExpectFilter("ST[__]计划跟踪", {});
    // Plan tracking is opened first and stays open under the older window, so its right has a
    // holder for the whole test.
    station->portal->ClickMenu("KY18");
    ASSERT_EQ(HeldRights("ST0936"), std::set<std::string>{"ST093601"});
    Confirm();
    // Confirm left the older window as the current tab, so this closes that one and not plan
    // tracking. The right must outlast it, because the tab that took it is still open.
    station->portal->CloseTab(station->portal->CurrentTab());
    EXPECT_EQ(HeldRights("ST0936"), std::set<std::string>{"ST093601"});
}

}  // namespace
}  // namespace planlisttest
