// The plan list: its rows under the filter and the department rights, paging, opening a plan,
// the buttons and hot keys, and the rights it holds.
#include "planlist/planlist_fixture.h"

#include "db/plan_line_columns.h"
#include "plan/window/frm_vouch.h"
#include "suite/services/data_rights.h"
#include "support/control_texts.h"
#include "support/workbook_file.h"

#include <fstream>
#include <iterator>

namespace planlisttest {
namespace {

class PlanListWindowTest : public PlanListTest {
protected:
    PlanListWindowTest() : PlanListTest(2) {
        Store({1, "P001", "0101", false, false, {{11, "0101001"}, {12, "0101002"}}});
        Store({2, "P002", "0102", false, false, {{21, "0201001"}, {22, "0201004"}}});
        Store({3, "P003", "02", false, false, {{31, "0301001"}}});
    }
    static std::vector<std::string> Codes(const planlist::FrmVouchList& w) {
        std::vector<std::string> codes;
        int col = w.VL1.ColIndex("autoid");
        for (int r = 1; r < w.VL1.RowCount(); ++r) codes.push_back(w.VL1.CellText(r, col));
        return codes;
    }
};

TEST_F(PlanListWindowTest, PagesThroughTheLinesOfTheFilter) {
    auto& w = OpenList({{"部门编码", {"0101", "0102"}}});
    EXPECT_EQ(w.VL1.TotalCount, 4);
    EXPECT_EQ(Codes(w), (std::vector<std::string>{"11", "12"}));
    Do(w, "click page next");
    EXPECT_EQ(Codes(w), (std::vector<std::string>{"21", "22"}));
    EXPECT_THROW(Do(w, "click page next"), suite::Error);
    Do(w, "click page first");
    EXPECT_EQ(Codes(w), (std::vector<std::string>{"11", "12"}));
    EXPECT_EQ(w.VL1.ListTitle, "Tavrel单列表");
    EXPECT_EQ(w.VL1.ColKey(0), "selcol");
}

// Every column a plan line has is a column of the list (db/plan_line_columns.h declares them).
TEST_F(PlanListWindowTest, TheListHasEveryColumnOfAPlanLine) {
    auto& w = OpenList();
    for (const db::PlanLineColumn& c : db::PlanLineColumns()) EXPECT_GE(w.VL1.ColIndex(c.name), 0) << c.name;
}

TEST_F(PlanListWindowTest, AnEmptyConditionListsEveryLine) {
    auto& w = OpenList();
    EXPECT_EQ(w.VL1.TotalCount, 5);
    EXPECT_EQ(w.ConditionInForce(), "(1=1)");
}

TEST_F(PlanListWindowTest, DepartmentRightsLimitTheListWhenTheOptionIsOn) {
    struct Case {
        std::string option;
        bool restricted;
        std::vector<std::string> grants;
        int lines;
    };
    const Case cases[] = {
        {"1", true, {"0102"}, 2},       // only the granted department
        {"1", true, {"0101", "02"}, 3},
        {"1", false, {}, 5},            // nothing restricts an unrestricted user
        {"1", true, {}, 0},             // restricted without a grant: nothing
        {"0", true, {"0102"}, 5},       // rights off
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option + (c.restricted ? " restricted " : " free ") + std::to_string(c.grants.size()));
        account.Db().Execute("delete from suite_data_right");
        suite::SetUserRestricted(account.Db(), "demo", "演示用户", c.restricted);
        for (const std::string& d : c.grants) suite::GrantDataRight(account.Db(), "demo", "Department", "W", d);
        SetOption("ST", "7241", c.option);
        auto& w = OpenList();
        Do(w, "press refresh");
        EXPECT_EQ(w.VL1.TotalCount, c.lines);
    }
}

TEST_F(PlanListWindowTest, ARefilterWithAConditionOfQuotesStaysOneCondition) {
    auto& w = OpenList();
    ui.ExpectFilter("ST[__]Tavrel单列表", {{"单据号", {"P002", "P002'"}}});
    Do(w, "key F3");
    EXPECT_EQ(w.VL1.TotalCount, 2);  // P002 only: the quote is a character of the code
    ui.ExpectFilterCancel("ST[__]Tavrel单列表");
    Do(w, "press filter");
    EXPECT_EQ(w.VL1.TotalCount, 2);
    EXPECT_NE(w.m_strWhere.find("'P002'"), std::string::npos) << w.m_strWhere;  // the cancel kept it
}

TEST_F(PlanListWindowTest, ADoubleClickOpensThePlanThroughThePortal) {
    auto& w = OpenList();
    Do(w, "click page next");
    Do(w, "open 1");
    std::vector<std::string> lines = CommandLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "ID:KY15&&&Name:Tavrel单&&&SubSysID:WT&&&AuthID:ST093300&&&CmdLine:\t2");
    auto* plan = dynamic_cast<plan::FrmVouch*>(Current());
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(plan->Opening().voucherId, "2");
    EXPECT_TRUE(plan->Opening().ById());
    EXPECT_EQ(plan->ctlVoucher1.headerText("ccode"), "P002");
    // The plan window holds the right it was opened with until it closes.
    EXPECT_EQ(HeldRights("ST093300"), std::set<std::string>{"ST093300"});
}

// A memo an older version stored with terminal controls in it (the title set, a bell, the screen
// cleared), with a directional control that turns it around or with characters nobody sees is
// drawn escaped in the plan list, its print and export, and in the plan window it opens, never raw.
TEST_F(PlanListWindowTest, AMemoWithTerminalControlsIsDrawnEscaped) {
    const struct {
        std::string stored, escaped;
    } memos[] = {
        {"X\x1b]0;pwned\x07\x1b[2JY", "X\\x1b]0;pwned\\x07\\x1b[2JY"},
        {"Qh5\xe2\x80\xae" "Zh5", "Qh5\\u202eZh5"},
        // Characters nobody sees: a zero width space, a line separator, U+FEFF, U+206A.
        {"\xef\xbb\xbf" "0101\xe2\x80\x8b" "001\xe2\x80\xa8平垫圈\xe2\x81\xaa", "\\ufeff0101\\u200b001\\u2028平垫圈\\u206a"},
    };
    for (const auto& memo : memos) {
        SCOPED_TRACE(memo.escaped);
        account.Db().Execute("update qv_MaterialAppVouch set cmemo=? where id=1", {memo.stored});
        auto& w = OpenList({{"部门编码", {"0101"}}});
        const std::string list = w.Draw();
        EXPECT_NE(list.find(memo.escaped), std::string::npos) << list;
        EXPECT_FALSE(testsupport::HoldsRawControl(list)) << list;
        // The print and the export write it as the console draws it.
        Do(w, "press print");
        ASSERT_FALSE(w.VL1.Printed().empty());
        std::ifstream printed(w.VL1.Printed().back().path, std::ios::binary);
        const std::string page((std::istreambuf_iterator<char>(printed)), std::istreambuf_iterator<char>());
        EXPECT_NE(page.find(memo.escaped), std::string::npos);
        EXPECT_FALSE(testsupport::HoldsRawControl(page));
        Do(w, "press export");
        workbooktest::Workbook book(w.VL1.Printed().back().path);
        EXPECT_FALSE(book.Find(memo.escaped).empty());
        EXPECT_TRUE(book.Find(memo.stored).empty());
        Do(w, "open 1");
        auto* plan = dynamic_cast<plan::FrmVouch*>(Current());
        ASSERT_NE(plan, nullptr);
        EXPECT_EQ(plan->ctlVoucher1.headerText("cmemo"), memo.stored);  // kept as stored
        const std::string window = plan->Draw();
        EXPECT_NE(window.find("备注: " + memo.escaped), std::string::npos) << window;
        EXPECT_FALSE(testsupport::HoldsRawControl(window)) << window;
        ASSERT_TRUE(station->portal->CloseTab(station->portal->CurrentTab()));  // the plan
        ASSERT_TRUE(station->portal->CloseTab(station->portal->CurrentTab()));  // the list
    }
}

TEST_F(PlanListWindowTest, APlanWhoseRightAnotherStationHoldsDoesNotOpen) {
    suite::ScriptedUi otherUi;
    Station other(account, "B", otherUi);
    ASSERT_TRUE(other.login->TaskExec("ST093300", -1));
    auto& w = OpenList();
    ui.ExpectNotice("[Tavrel单]正由站点 B 的用户 demo (演示用户) 使用, 请待其关闭后再试", "提示");
    Do(w, "open 1");
    EXPECT_TRUE(CommandLines().empty());
    EXPECT_EQ(Current(), &w);
}

TEST_F(PlanListWindowTest, AListWithoutRowsOpensNothing) {
    auto& w = OpenList({{"部门编码", {"03"}}});
    Do(w, "press refresh");
    w.HXToolbar1_OnCommand(0, "lc", "");
    EXPECT_TRUE(CommandLines().empty());
}

TEST_F(PlanListWindowTest, TheOccupiedStockButtonsShowOnlyWithWarehouseBalancing) {
    auto& w = OpenList();
    EXPECT_FALSE(w.Toolbar1.Buttons("detail").Visible);
    EXPECT_FALSE(w.Toolbar1.Buttons("editcur").Visible);
    EXPECT_THROW(Do(w, "press detail"), suite::Error);
    // The hot key still runs the command; the pane stays hidden without the option.
    Do(w, "key F9");
    EXPECT_FALSE(w.VSG.Visible);
    EXPECT_NO_THROW(Do(w, "buttons print,printview,export,filter,seek,filterconfig,selectall,selectno,column,refresh,"
                          "help,exit,pcheck,puncheck,return"));
}

TEST_F(PlanListWindowTest, SelectionKeysAnswerCtrlAloneAndRestoreAnyShift) {
    auto& w = OpenList();
    Do(w, "key Ctrl+Shift+U");
    EXPECT_FALSE(w.VL1.IsMarked(1));
    Do(w, "key Ctrl+U");
    EXPECT_TRUE(w.VL1.IsMarked(1) && w.VL1.IsMarked(2));
    Do(w, "key Ctrl+G");
    EXPECT_FALSE(w.VL1.IsMarked(1));
    ui.ExpectNotice("没有选择记录!", "提示");
    Do(w, "key Shift+F8");
}

TEST_F(PlanListWindowTest, UnloadGivesBackTheListsRights) {
    auto& w = OpenList();
    w.VL1.SelectAll();
    ui.ExpectModal("处理信息", [](suite::ModalWindow& m) { m.ModalAction("press ok"); });
    Do(w, "press pcheck");
    EXPECT_EQ(HeldRights("ST0934"), std::set<std::string>{"ST093400"});
    station->portal->CloseTab(station->portal->CurrentTab());
    EXPECT_TRUE(HeldRights("ST0934").empty());
}

TEST_F(PlanListWindowTest, AMenuCallReusesTheOneListWindow) {
    auto& first = OpenList();
    auto& second = OpenList({{"部门编码", {"02"}}});
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(second.VL1.TotalCount, 1);
    EXPECT_EQ(station->portal->Tabs().size(), 1u);
}

}  // namespace
}  // namespace planlisttest
