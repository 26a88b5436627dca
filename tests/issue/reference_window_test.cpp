#include <gtest/gtest.h>

#include "issue/frm_make_vouch.h"
#include "issue/issue_fixture.h"
#include "suite/services/data_rights.h"
#include "suite/db/xml_document.h"

namespace issuetest {
namespace {

std::vector<std::string> Column(const suite::ReferList& list, const std::string& key) {
    std::vector<std::string> values;
    int col = list.GetColIndex(key);
    for (int r = 1; r < list.Rows(); ++r) values.push_back(list.TextMatrix(r, col));
    return values;
}

struct ReferenceWindowTest : IssueTest {
    std::shared_ptr<issue::FrmMakeVouch> Load(const std::string& filterWhere = "") {
        return std::dynamic_pointer_cast<issue::FrmMakeVouch>(ReferenceWindow(filterWhere));
    }
    void StorePlans() {
        StorePlan({12, "P12"}, {{121, "0101001", "10", "PR0001", "5", "3"},
                                {122, "0101002", "8", "bsuscess"},
                                {123, "0201001", "6", ""}});
        StorePlan({112, "P112"}, {{1121, "0101001", "4"}});
        StorePlan({20, "P20", "02"}, {{201, "0101001", "4"}});
    }
};

TEST_F(ReferenceWindowTest, OffersVerifiedOpenPlansWithBalancedLinesLeft) {
    StorePlans();
    // Each of these is never offered.
    StorePlan({30, "NOTVERIFIED", "0101", "02", "2026-12-01", false}, {{301, "0101001", "5"}});
    StorePlan({31, "CLOSED", "0101", "02", "2026-12-01", true, true}, {{311, "0101001", "5"}});
    StorePlan({32, "UNBALANCED"}, {{321, "0101001", "5", ""}});
    StorePlan({33, "NOTYPE", "0101", "99"}, {{331, "0101001", "5"}});
    StorePlan({34, "ALLREQUESTED"}, {{341, "0101001", "5", "PR0001", "", "5"}});
    StorePlan({35, "NOAPPROVAL"}, {{351, "0101001", ""}});
    // Type "01" is valid for 30 days: 29 days old still, 30 days old no more (today 2026-12-15).
    StorePlan({36, "AGE29", "0101", "01", "2026-11-16"}, {{361, "0101001", "5"}});
    StorePlan({37, "AGE30", "0101", "01", "2026-11-15"}, {{371, "0101001", "5"}});
    StorePlan({38, "ISSUEDONLY"}, {{381, "0101001", "5", "PR0001", "", "", "5"}});

    auto w = Load();
    EXPECT_EQ(w->Caption(), "领料申请单参照Tavrel生单");
    EXPECT_EQ(Column(w->ctlRefVouch.HeadList, "id"),
              (std::vector<std::string>{"12", "20", "36", "38", "112"}));
    EXPECT_EQ(w->ctlRefVouch.HeadList.Title, "拷贝Tavrel单表头");
    EXPECT_EQ(w->ctlRefVouch.BodyList.Rows(), 1);
    EXPECT_EQ(w->ComModel.Items, std::vector<std::string>{"领料申请单显示模版"});
    EXPECT_EQ(state().madeByReference.templateName, "领料申请单显示模版");

    // Outbound documents measure what is left against the issued quantity instead.
    SetOption("7245", "1");
    w = Load();
    EXPECT_EQ(w->Caption(), "材料出库单参照Tavrel生单");
    EXPECT_EQ(Column(w->ctlRefVouch.HeadList, "id"), (std::vector<std::string>{"12", "20", "34", "36", "112"}));
    EXPECT_EQ(state().madeByReference.templateName, "材料出库单显示模版");

    // With the plan allowed to be exceeded, fully used lines are offered too, but never a line
    // without a balance.
    SetOption("7211", "1");
    w = Load();
    EXPECT_EQ(Column(w->ctlRefVouch.HeadList, "id"),
              (std::vector<std::string>{"12", "20", "34", "35", "36", "38", "112"}));
}

TEST_F(ReferenceWindowTest, FilterConditionAndInventoryConditionNarrowHeadsAndLines) {
    StorePlans();
    state().madeByReference.inventoryWhere = "(qv_materialappd.cinvcode in ('0101002'))";
    auto w = Load("(qv_materialappm.ccode in ('P12'))");
    EXPECT_EQ(Column(w->ctlRefVouch.HeadList, "id"), std::vector<std::string>{"12"});
    ASSERT_TRUE(w->ctlRefVouch.UserMarkHead(1, true));
    EXPECT_EQ(Column(w->ctlRefVouch.BodyList, "autoid"), std::vector<std::string>{"122"});
}

TEST_F(ReferenceWindowTest, PlansOfOneDepartmentAreMarkedTogether) {
    StorePlans();
    auto w = Load();
    auto& c = w->ctlRefVouch;
    // Rows: 12 (0101), 20 (02), 112 (0101).
    c.UserMarkHead(1, true);
    EXPECT_EQ(Column(c.BodyList, "autoid"), (std::vector<std::string>{"121", "122"}));
    EXPECT_TRUE(c.BodyList.IsMarked(1) && c.BodyList.IsMarked(2));

    ui().ExpectNotice("生单记录只能选择部门相同记录!", "提示");
    c.UserMarkHead(2, true);
    EXPECT_FALSE(c.HeadList.IsMarked(2));
    EXPECT_EQ(Column(c.BodyList, "autoid"), (std::vector<std::string>{"121", "122"}));

    c.UserMarkHead(3, true);
    EXPECT_EQ(w->ChosenIds(), ",12,112");
    EXPECT_EQ(Column(c.BodyList, "autoid"), (std::vector<std::string>{"121", "122", "1121"}));

    // Unmarking plan 12 keeps plan 112 chosen.
    c.UserMarkHead(1, false);
    EXPECT_EQ(w->ChosenIds(), ",0,112");
    EXPECT_EQ(Column(c.BodyList, "autoid"), std::vector<std::string>{"1121"});
    EXPECT_EQ(w->ChosenDepartment(), "0101");

    // The last one unmarked: no lines, and a plan of any department may be marked next.
    c.UserMarkHead(3, false);
    EXPECT_EQ(c.BodyList.Rows(), 1);
    EXPECT_EQ(w->ChosenDepartment(), "");
    c.UserMarkHead(2, true);
    EXPECT_EQ(Column(c.BodyList, "autoid"), std::vector<std::string>{"201"});
}

TEST_F(ReferenceWindowTest, SelectAllMarksThePlansOfTheFirstRowsDepartment) {
    StorePlans();
    auto w = Load();
    auto& c = w->ctlRefVouch;
    c.UserPress(1, "tlbSel", "tlbhead");
    EXPECT_TRUE(c.HeadList.IsMarked(1));
    EXPECT_FALSE(c.HeadList.IsMarked(2));
    EXPECT_TRUE(c.HeadList.IsMarked(3));
    EXPECT_EQ(Column(c.BodyList, "autoid"), (std::vector<std::string>{"121", "122", "1121"}));

    // Unselecting the lines leaves them listed; unselecting the heads leaves the lines alone.
    c.UserPress(1, "tlbUnSel", "tlbbody");
    EXPECT_EQ(c.BodyList.Rows(), 4);
    EXPECT_FALSE(c.BodyList.IsMarked(1));
    c.UserPress(1, "tlbUnSel", "tlbhead");
    EXPECT_EQ(w->ChosenIds(), "");
    EXPECT_EQ(c.BodyList.Rows(), 4);

    // Refresh unmarks everything and empties the line list.
    c.UserPress(1, "tlbSel", "tlbhead");
    c.UserPress(0, "tlbRefresh");
    EXPECT_FALSE(c.HeadList.IsMarked(1));
    EXPECT_EQ(c.BodyList.Rows(), 1);
    EXPECT_EQ(w->ChosenDepartment(), "");
}

TEST_F(ReferenceWindowTest, MakeHandsOverTheMarkedRowsAndOtherExitsLeaveNothing) {
    StorePlans();
    auto w = Load();
    auto& c = w->ctlRefVouch;
    // Nothing marked: both notices, the window stays.
    ui().ExpectNotice("Tavrel单没有记录被选中,请重新选择!", "提示").ExpectNotice("表体没有记录被选中,请重新选择!", "提示");
    c.UserPress(0, "tlbMakeVouch");
    EXPECT_TRUE(w->Loaded());

    c.UserMarkHead(1, true);
    c.UserMarkBody(2, false);
    c.UserPress(0, "tlbMakeVouch");
    EXPECT_FALSE(w->Loaded());
    ASSERT_EQ(suite::RowCount(state().madeByReference.heads), 1u);
    ASSERT_EQ(suite::RowCount(state().madeByReference.lines), 1u);
    EXPECT_EQ(suite::AttributeText(suite::RowAt(state().madeByReference.lines, 0), "autoid"), "121");
    EXPECT_EQ(suite::AttributeText(suite::RowAt(state().madeByReference.lines, 0), "ccode"), "P12");
    EXPECT_EQ(suite::AttributeText(suite::RowAt(state().madeByReference.heads, 0), "cdepname"), "机加车间");

    // The exit command and the portal's close leave the hand-over empty.
    w = Load();
    w->ctlRefVouch.UserPress(0, "tlbExit");
    EXPECT_FALSE(w->Loaded());
    EXPECT_FALSE(state().madeByReference.heads.document_element());

    // After a make, the next showing closed by the portal (or its close box) leaves nothing.
    w = Load();
    w->ctlRefVouch.UserMarkHead(1, true);
    w->ctlRefVouch.UserPress(0, "tlbMakeVouch");
    ASSERT_TRUE(state().madeByReference.lines.document_element());
    w = Load();
    int16_t cancel = 1, mode = 1;
    w->ExitForm(cancel, mode);
    EXPECT_EQ(cancel, 0);
    EXPECT_FALSE(state().madeByReference.heads.document_element());
    EXPECT_FALSE(state().madeByReference.lines.document_element());
}

TEST_F(ReferenceWindowTest, FilteringAgainKeepsThePlansChosenBefore) {
    StorePlans();
    auto w = Load();
    auto& c = w->ctlRefVouch;
    c.UserMarkHead(1, true);
    ui().ExpectFilter("ST[__]Tavrel单表头列表", {{"单据号", {"P112", "P112"}}});
    c.UserPress(0, "tlbFilter");
    EXPECT_EQ(Column(c.HeadList, "id"), std::vector<std::string>{"112"});
    c.UserMarkHead(1, true);
    EXPECT_EQ(Column(c.BodyList, "autoid"), (std::vector<std::string>{"121", "122", "1121"}));
}

TEST_F(ReferenceWindowTest, DepartmentRightsLimitThePlansOffered) {
    StorePlans();
    SetOption("7241", "1");
    EXPECT_EQ(Column(Load()->ctlRefVouch.HeadList, "id"), (std::vector<std::string>{"12", "20", "112"}));
    suite::SetUserRestricted(Db(), "demo", "演示用户", true);
    suite::GrantDataRight(Db(), "demo", "Department", "W", "02");
    EXPECT_EQ(Column(Load()->ctlRefVouch.HeadList, "id"), std::vector<std::string>{"20"});
}

// A list that department rights leave empty says so, and what the user lacks; a stock keeper
// with his role but no department rights sees why no plan is offered.
TEST_F(ReferenceWindowTest, AListDepartmentRightsLeaveEmptySaysWhy) {
    StorePlans();
    SetOption("7241", "1");
    suite::SetUserRestricted(Db(), "demo", "演示用户", true);
    ui().ExpectNotice("没有可参照的计划: 用户[demo]没有任何部门的数据权限 (部门数据权限已启用, 选项 7241), "
                      "看不到任何部门的计划; 请管理员授予他所管部门的数据权限 (部门, 写).");
    EXPECT_EQ(Load()->ctlRefVouch.HeadList.Rows(), 1);
    suite::GrantDataRight(Db(), "demo", "Department", "W", "0301");
    suite::GrantDataRight(Db(), "demo", "Department", "W", "04");
    ui().ExpectNotice("没有可参照的计划: 用户[demo]只能看到有数据权限的部门的计划 (部门数据权限已启用, 选项 7241): "
                      "0301, 04.");
    EXPECT_EQ(Load()->ctlRefVouch.HeadList.Rows(), 1);
    // Empty for want of plans alone, nothing is said.
    Db().Execute("delete from qv_MaterialAppVouchs");
    SetOption("7241", "0");
    EXPECT_EQ(Load()->ctlRefVouch.HeadList.Rows(), 1);
}

}  // namespace
}  // namespace issuetest
