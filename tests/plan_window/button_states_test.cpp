// The plan window's buttons by toolbar mode and by the state of the shown plan, as tables.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

#include "db/workflow_states.h"
#include "plan/window/plan_toolbar.h"
#include "suite/base/error.h"
#include "support/toolbar_modes.h"

namespace {

using plan::ShownPlan;
using testsupport::EnabledButtons;
using testsupport::ModeCase;
using testsupport::With;

// The flag sets whether the buttons start on or off. Starting off shows what a call turns on,
// starting on shows what it turns off.
suite::CommandToolbar Toolbar(bool enabled) { return testsupport::BuiltToolbar(plan::BuildPlanToolbar, enabled); }

// The nineteen buttons "over" turns on with the workflow off. The other "over" cases add to this
// set through With.
const std::set<std::string> kOverOn = {"print",    "printview", "export",  "august", "check",  "close",  "firstpage",
                                       "prepage",  "nextpage",  "lastpage", "seekcheck", "locate", "refresh", "add",
                                       "edit",     "del",       "perview",  "next",   "localvouch"};

TEST(PlanToolbar, HasThirtyOneButtonsWithHelpLastAndTheDropDownItems) {
    suite::CommandToolbar t;
    plan::BuildPlanToolbar(t);
    // Asserted rather than expected, so a wrong count ends the test before button 31 is looked up.
    // Button numbers start at 1.
    ASSERT_EQ(t.Count(), 31);
    EXPECT_EQ(t.Buttons(31).Key, "help");
    EXPECT_EQ(t.Buttons(1).Key, "submit1");
    EXPECT_FALSE(t.Buttons("submit1").Visible);
    EXPECT_EQ(t.Buttons("add").ButtonMenus(1).Key, "Copyvouch");
    EXPECT_EQ(t.Buttons("cmakevouch").ButtonMenus(1).Key, "cworkplan");
    EXPECT_EQ(t.Buttons("localvouch").Menus().size(), 3u);
    // "perview" and "next" are buttons and items: by key the button is found.
    EXPECT_EQ(t.Buttons("perview").Caption, "上查");
    EXPECT_EQ(t.Buttons("next").Caption, "下查");
    EXPECT_EQ(t.Buttons("next").ToolTipText, "Ctrl+M模版");
}

class ToolbarModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ToolbarModes, SetTheButtons) {
    testsupport::ExpectToolbarMode(GetParam(), plan::BuildPlanToolbar, plan::ApplyToolbarMode);
}

// The keys enabled on a freshly built toolbar. The "middle" case starts with the buttons on and
// expects this same set back.
std::set<std::string> AllKeys() {
    suite::CommandToolbar t;
    plan::BuildPlanToolbar(t);
    return EnabledButtons(t);
}

// A row holds the test name, the mode, whether the buttons start on, whether the workflow is on,
// and the keys enabled afterwards. "Over" starts with them off and must end with none, so a mode
// compared without regard to letter case would fail. GoogleTest needs the names unique and free of
// blanks and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Modes, ToolbarModes,
    ::testing::Values(
        ModeCase{"StartLeavesOnlyTheEditingButtons", "start", true, false,
                 {"save", "back", "addarow", "deletearow", "planexport", "cmakevouch", "help"}},
        ModeCase{"OverWithoutWorkflow", "over", false, false, kOverOn},
        ModeCase{"OverWithWorkflowOffersSubmitAndCancel", "over", false, true, With(kOverOn, {"submit", "cancel"})},
        // "over" leaves submit1 and help as they were.
        ModeCase{"OverKeepsHelpAndSubmit1", "over", true, false, With(kOverOn, {"submit1", "help"})},
        ModeCase{"AnyOtherTextChangesNothing", "middle", true, false, AllKeys()},
        ModeCase{"ModesCompareLetterCase", "Over", false, true, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The buttons CheckSC decides, for a shown plan: submit, cancel, seekcheck, august, check,
// uncheck, close, open.
// The workflow columns' texts as the window holds them.
const std::string kNotSubmitted = db::flow::Text(db::flow::kNotSubmitted);
const std::string kSubmitted = db::flow::Text(db::flow::kSubmitted);
const std::string kApproved = db::flow::Text(db::flow::kApproved);
const std::string kDisapproved = db::flow::Text(db::flow::kDisapproved);
const std::string kFree = db::flow::Text(db::flow::kFree);
// With the flow on and the plan not submitted, this value gives 11111000 where kFree gives
// 10111000: only cancel differs.
const std::string kControlled = db::flow::Text(db::flow::kControlled);

// The rows fill ShownPlan by position, so reordering its fields changes what they mean. Most rows
// leave out the sixth value; ReturnedToItsMaker sets it to "1", which turns submit back on:
// 01111000 becomes 11111000.
struct PlanCase {
    const char* name;
    ShownPlan plan;
    bool workflowOn;
    const char* states;  // eight of '1' on, '0' off, in the order above
};
// GoogleTest finds this by the argument's namespace and prints the case name instead of the
// struct's raw bytes.
void PrintTo(const PlanCase& c, std::ostream* os) { *os << c.name; }


class PlanStates : public ::testing::TestWithParam<PlanCase> {};

TEST_P(PlanStates, FollowThePlan) {
    const PlanCase& c = GetParam();
    suite::CommandToolbar t = Toolbar(false);
    plan::ApplyToolbarMode(t, "over", [&] { return c.workflowOn; });
    // Runs after the mode because it overrides part of it: "over" turns seekcheck and close on,
    // and for NotVerifiedNotInWorkflow this call must turn both off again, giving 00011000.
    plan::ApplyPlanStates(t, c.plan, c.workflowOn);
    const char* keys[] = {"submit", "cancel", "seekcheck", "august", "check", "uncheck", "close", "open"};
    std::string got;
    // One digit for each key, in the order of the keys array, which has to stay the order the
    // table's strings are written in.
    for (const char* k : keys) got += t.Enabled(k) ? '1' : '0';
    EXPECT_EQ(got, c.states) << "submit cancel seekcheck august check uncheck close open";
    // Editing, deleting and stepping keep what the toolbar mode gave them.
    for (const char* k : {"edit", "del", "firstpage", "add"}) EXPECT_TRUE(t.Enabled(k)) << k;
    EXPECT_FALSE(t.Enabled("save"));
}

// The second and third plan values move the last three digits. VerifiedOpen has only the second
// and ends in 110, uncheck and close; VerifiedClosed has both and ends in 101, so open replaces
// close while uncheck stays. ClosedWhileSubmitted has only the third: compared with Submitted, it
// loses cancel and gains open.
INSTANTIATE_TEST_SUITE_P(
    Plans, PlanStates,
    ::testing::Values(
        PlanCase{"NotVerifiedNotInWorkflow", {"7", "", "", "", ""}, false, "00011000"},
        // Saved before the flow was released: submitted now that it is.
        PlanCase{"SavedBeforeTheFlowWasReleased", {"7", "", "", kNotSubmitted, kFree}, true, "10111000"},
        PlanCase{"SavedBeforeTheFlowWasReleasedNoMarks", {"7", "", "", "", ""}, true, "10111000"},
        // Without a released flow there is nothing to submit to.
        PlanCase{"UnderWorkflowNotSubmittedFlowOff", {"7", "", "", kNotSubmitted, kControlled}, false, "00011000"},
        PlanCase{"UnderWorkflowNotSubmittedFlowOn", {"7", "", "", kNotSubmitted, kControlled}, true, "11111000"},
        PlanCase{"Submitted", {"7", "", "", kSubmitted, kControlled}, true, "01111000"},
        PlanCase{"Disapproved", {"7", "", "", kDisapproved, kControlled}, true, "10111000"},
        PlanCase{"ReturnedToItsMaker", {"7", "", "", kSubmitted, kControlled, "1"}, true, "11111000"},
        PlanCase{"FinallyApprovedWithoutVerifier", {"7", "", "", kApproved, kControlled}, false, "01011000"},
        PlanCase{"VerifiedOpen", {"7", "张三", "", "", ""}, false, "00000110"},
        PlanCase{"VerifiedUnderReleasedFlowKeepsAuditHistory", {"7", "张三", "", kApproved, kControlled}, true, "00100110"},
        PlanCase{"VerifiedClosed", {"7", "张三", "李四", "", ""}, false, "00000101"},
        PlanCase{"ClosedWhileSubmitted", {"7", "", "李四", kSubmitted, kControlled}, true, "00111001"},
        PlanCase{"BlankVerifierCountsAsNotVerified", {"7", "  ", "", "", ""}, false, "00011000"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlanStatesNoPlan, LeaveExactlyTheButtonsOfAnEmptyWindow) {
    for (bool workflowOn : {false, true}) {
        suite::CommandToolbar t = Toolbar(true);
        // The first value is empty, and that alone must mean no plan: the other values are filled
        // in to prove they are ignored. The buttons start on, so the expected set is what the call
        // leaves enabled, with the flow on or off.
        plan::ApplyPlanStates(t, ShownPlan{"", "张三", "李四", kSubmitted, kControlled}, workflowOn);
        EXPECT_EQ(EnabledButtons(t), (std::set<std::string>{"print", "printview", "export", "lastpage", "locate",
                                                             "refresh", "add", "perview", "next", "help"}));
    }
}

// Empty text reads as 0, and a leading blank or sign is accepted. A fraction passes only when it
// is zero: "2.0" gives 2, "1.5" throws. Trailing letters throw too, so "2abc" is never taken as 2.
TEST(StateNumber, ReadsTheWholeTextOrRefusesIt) {
    struct {
        const char* text;
        long value;
    } cases[] = {{"", 0}, {"0", 0}, {"1", 1}, {"-1", -1}, {" 12", 12}, {"+3", 3}, {"2.0", 2}};
    for (const auto& c : cases) EXPECT_EQ(plan::StateNumber(c.text), c.value) << '"' << c.text << '"';
    for (const char* refused : {"2abc", "abc", "-", "1.5"})
        EXPECT_THROW(plan::StateNumber(refused), suite::Error) << refused;
}

}  // namespace
