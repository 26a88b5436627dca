// Stepping through plans by id and locating one.
#include "plan_window/plan_window_fixture.h"

#include "suite/services/data_rights.h"

namespace plantest {
namespace {

// Steps a plan window through three stored plans by toolbar command, key and locate, and checks
// which plan is shown. The constructor stores ids 2, 5 and 9 as B2, A5 and C9; Step sends a
// toolbar command and Shown reads the code in the header. A locate leaves a condition that later
// steps obey, and department rights narrow the same steps. Answers to filters and questions are
// scripted on `ui` before the command that opens them.
class Browsing : public PlanWindowTest {
protected:
    Browsing() {
        // Ids out of the order of their codes and departments, to show what the order follows.
        Store({5, "A5", "0101", true, false, false, {{51, "0101001", "1"}}});
        Store({2, "B2", "02", true, false, false, {{21, "0101001", "1"}}});
        Store({9, "C9", "0101", true, true, false, {{91, "0101001", "1", "1"}}});
    }
    std::string Shown(plan::FrmVouch& w) { return w.ctlVoucher1.headerText("ccode"); }
    void Step(plan::FrmVouch& w, const std::string& key) { w.HXToolbar1_OnCommand(0, key, ""); }
};

// Ids 2, 5, 9 give the order B2, A5, C9, whereas codes would put A5 first. From an empty window
// prepage shows nothing, and a step beyond either end keeps the plan shown.
TEST_F(Browsing, StepsByIdAndStaysAtEitherEnd) {
    plan::FrmVouch& w = Open();
    struct {
        const char* key;
        const char* shown;
    } steps[] = {{"prepage", ""},       {"firstpage", "B2"}, {"prepage", "B2"}, {"nextpage", "A5"},
                 {"nextpage", "C9"},    {"nextpage", "C9"},  {"prepage", "A5"}, {"lastpage", "C9"},
                 {"firstpage", "B2"}};
    for (const auto& s : steps) {
        Step(w, s.key);
        EXPECT_EQ(Shown(w), s.shown) << s.key;
    }
    Step(w, "lastpage");
    EXPECT_EQ(Pressable(w), kVerifiedPlan);
    Step(w, "prepage");
    EXPECT_EQ(Pressable(w), kUnverifiedPlan);
}

TEST_F(Browsing, KeysStepAsTheButtonsDo) {
    plan::FrmVouch& w = Open();
    Do(w, "key Ctrl+PgDn");
    EXPECT_EQ(Shown(w), "C9");
    Do(w, "key PgUp");
    EXPECT_EQ(Shown(w), "A5");
    Do(w, "key Ctrl+PgUp");
    EXPECT_EQ(Shown(w), "B2");
    Do(w, "key PgDn");
    EXPECT_EQ(Shown(w), "A5");
}

TEST_F(Browsing, LocateNarrowsSteppingUntilTheNextLocate) {
    plan::FrmVouch& w = Open();
    // Department 0101 holds A5 and C9, so firstpage passes by B2 although its id is the lowest.
    ui.ExpectFilter("ST[__]Tavrel单列表", {{"部门编码", {"0101"}}});
    Do(w, "key F3");
    EXPECT_EQ(Shown(w), "A5") << "the first plan by id that meets the condition";
    Step(w, "firstpage");
    EXPECT_EQ(Shown(w), "A5");
    Step(w, "nextpage");
    EXPECT_EQ(Shown(w), "C9");

    // A cancelled locate keeps the condition; one confirmed without values lifts it.
    ui.ExpectFilterCancel("ST[__]Tavrel单列表");
    Step(w, "locate");
    Step(w, "firstpage");
    EXPECT_EQ(Shown(w), "A5");
    ui.ExpectFilter("ST[__]Tavrel单列表", {{"部门编码", {}}});
    Step(w, "locate");
    Step(w, "firstpage");
    EXPECT_EQ(Shown(w), "B2");
}

TEST_F(Browsing, ALocateThatFindsNothingKeepsThePlanShown) {
    plan::FrmVouch& w = Open();
    Step(w, "lastpage");
    // No stored code begins with X, so the window has nothing to move to.
    ui.ExpectFilter("ST[__]Tavrel单列表", {{"单据号", {"X1", "X9"}}});
    Step(w, "locate");
    EXPECT_EQ(Shown(w), "C9");
    EXPECT_EQ(Pressable(w), kVerifiedPlan);
}

TEST_F(Browsing, DepartmentRightsKeepSteppingToTheUsersDepartments) {
    SetOption("ST", "7241", "1");
    suite::SetUserRestricted(account.Db(), "demo", "演示用户", true);
    suite::GrantDataRight(account.Db(), "demo", "Department", "W", "0101");
    plan::FrmVouch& w = Open();
    Step(w, "firstpage");
    EXPECT_EQ(Shown(w), "A5");
    Step(w, "nextpage");
    EXPECT_EQ(Shown(w), "C9");
    Step(w, "prepage");
    EXPECT_EQ(Shown(w), "A5");

    // Switched off while the window is open: B2 appears at the next step, so the option takes
    // effect without opening the window again.
    SetOption("ST", "7241", "0");
    Step(w, "firstpage");
    EXPECT_EQ(Shown(w), "B2");
}

TEST_F(Browsing, ALocateUnderDepartmentRightsReachesOnlyTheUsersPlans) {
    SetOption("ST", "7241", "1");
    suite::SetUserRestricted(account.Db(), "demo", "演示用户", true);
    suite::GrantDataRight(account.Db(), "demo", "Department", "W", "0101");
    plan::FrmVouch& w = Open();
    ui.ExpectFilter("ST[__]Tavrel单列表", {{"单据号", {"B2", "B2"}}});  // a plan of 02
    Step(w, "locate");
    // The window was empty before, so a locate that reaches no permitted plan leaves it empty,
    // though B2 exists.
    EXPECT_EQ(Shown(w), "");
    EXPECT_EQ(Pressable(w), kEmptyWindow);
    ui.ExpectFilter("ST[__]Tavrel单列表", {{"单据号", {}}});
    Step(w, "locate");
    EXPECT_EQ(Shown(w), "A5") << "B2 of 02 is passed by";
}

TEST_F(Browsing, DeletingEndsOnTheLastPlan) {
    plan::FrmVouch& w = Open();
    Step(w, "firstpage");
    ui.ExpectMessage("确认要删除此单据吗?", suite::MsgAnswer::Yes);
    Step(w, "del");
    // B2 had A5 as its neighbour, yet the window goes to the highest id, 9.
    EXPECT_EQ(Shown(w), "C9");
    EXPECT_EQ(Value("select count(*) from qv_MaterialAppVouch where id = 2"), "0");
}

}  // namespace
}  // namespace plantest
