// Every path that changes a plan, against every state a plan can be in: the change is made, or it
// is refused with the reason naming the state and no stored row changes.
#include <functional>
#include <string>
#include <vector>

#include "plan/store/plan_state.h"
#include "plan_store/workflow_fixture.h"
#include "support/plan_states.h"

namespace plantest {
namespace {

using testsupport::kPlanStates;
constexpr size_t kStateCount = testsupport::kPlanStateCount;

// Stands in the expected lists for a change that goes through; the other entries there are the
// refusal texts themselves, expected word for word.
constexpr const char* kOk = "+";
constexpr const char* kNotInApproval = "单据不在审批中,不能审批!";
constexpr const char* kReturnedAgree = "单据已退回制单人,不能审批!";
constexpr const char* kNoUndo = "单据没有可撤销的审批!";
constexpr const char* kVerifiedEdit = "单据已审核,弃审后才能修改!";
constexpr const char* kVerifiedDelete = "单据已审核,不能删除!";
constexpr const char* kInFlowDelete = "流程在审批中,不可以删除单据!";
constexpr const char* kVerifiedApprove = "已审核单据,不能进行批复!";
constexpr const char* kInFlowApprove = "流程在审批中,不能进行批复!";
constexpr const char* kVerifiedSubmit = "单据已审核,不能提交!";
constexpr const char* kInFlowSubmit = "流程在审批中,不能重复提交!";
constexpr const char* kUnapprovedSubmit = "未批复单据不能提交!";
constexpr const char* kUnsubmitted = "单据未提交,不能撤消!";
constexpr const char* kUnapprovedVerify = "未批复单据不能审核!";
constexpr const char* kInFlowVerify = "流程在审批中,不能直接审核!";
constexpr const char* kVerifiedVerify = "单据已审核,不能重复审核!";
constexpr const char* kUnverified = "单据未审核,不能弃审!";
constexpr const char* kUnverifiedClose = "单据未审核,不能关闭!";
constexpr const char* kNotClosed = "单据未关闭,不能打开!";
constexpr const char* kUnverifiedLineClose = "单据未审核,不能行关闭!";
constexpr const char* kUnverifiedLineOpen = "单据未审核,不能行打开!";
constexpr const char* kNotInApprovalReject = "单据不在审批中,不能退回!";

// What a path answers: done, or the reason it was not.
struct Answer {
    bool done = false;
    std::string why;
};

// Declared ahead so that Run can take the fixture by reference, while the fixture in turn is
// parameterised by Path, which holds a Run.
struct PathsTest;
using Run = std::function<Answer(PathsTest&, const std::string& expected)>;

struct Path {
    const char* name;
    Run run;
    std::vector<const char*> expected;  // per state: kOk or the refusal
};

// GoogleTest finds this overload through the argument's namespace and prints the path's name for a
// failing parameter instead of its raw bytes.
void PrintTo(const Path& path, std::ostream* os) { *os << path.name; }

// The using-declarations make these inherited members public, because the path functions and the
// lambdas in the table are not members of the class and still need the voucher, the control and
// the engine.
struct PathsTest : WorkflowTest, ::testing::WithParamInterface<Path> {
    using WorkflowTest::engine;
    using WorkflowTest::Snapshot;
    using WorkflowTest::V;
    using WorkflowTest::Ctl;
    // Runs once per state on the same database, so the rows of the previous state go first, lines
    // before headers. Plan 1 is then stored anew with one line, quantity 5 at cost 2 for an amount
    // of 10, and brought into the wanted state without using the voucher.
    void Arrange(const testsupport::PlanStateArrangement& a) {
        Db().Execute("delete from qv_MaterialAppVouchs");
        Db().Execute("delete from qv_MaterialAppVouch");
        StorePlan(1, "0001", "01", {{1, Line{"01001", "5", "2", "10"}}});
        testsupport::ArrangePlanState(Db(), 1, 1, a);
    }
    // A change from the plan window: shown first, told what came of it.
    Answer Window(const std::string& expected, const std::string& done, const std::function<bool()>& change,
                  bool asks = false) {
        // The commands work on the plan in the control, which still holds what the previous state
        // left there until this load.
        Show(1);
        // The question is scripted for the refused states too, so it is expected whether or not
        // the deletion goes through.
        if (asks) ui().ExpectMessage("确认要删除此单据吗?", suite::MsgAnswer::Yes);
        if (expected == kOk) {
            if (!done.empty()) ui().ExpectNotice(done);
        } else {
            ui().ExpectNotice(expected);
        }
        const bool result = change();
        // For a refusal the reason is the expected text handed back, so the wording is tied down
        // by the notice scripted above and not by the later comparison of the Answer. What the
        // command itself contributes is `result`.
        return {result, expected == kOk ? std::string() : expected};
    }
    // Here the reason is the engine's own answer: its two error texts are joined, and together
    // they have to equal the expected refusal.
    Answer Engine(const suite::EngineOutcome& out) { return {out.result, out.result ? "" : out.errMsg + out.strErr}; }
};

// The window says how the workflow answered; the stored plan tells whether it moved.
Answer WindowWorkflow(PathsTest& t, const std::string& expected, const std::string& done,
                      void (plan::PlanVoucher::*command)()) {
    // The workflow commands return nothing, so success is read from the stored rows: an unchanged
    // snapshot means nothing was done. It has to be taken before Window, which runs the command,
    // and the fixed true passed to Window carries no verdict.
    const std::string before = t.Snapshot();
    t.Window(expected, done, [&] {
        (t.V().*command)();
        return true;
    });
    return {t.Snapshot() != before, expected == kOk ? "" : expected};
}

Answer WindowSubmit(PathsTest& t, const std::string& expected) {
    return WindowWorkflow(t, expected, "提交成功", &plan::PlanVoucher::SubmitVoucher);
}

Answer WindowWithdraw(PathsTest& t, const std::string& expected) {
    return WindowWorkflow(t, expected, "撤销成功", &plan::PlanVoucher::UndoSubmitVoucher);
}

// Both kinds of edit end in SaveEditedVoucher and differ in what comes before it: approving sets
// m_bApproving and calls ApproveQuantities, a plain edit types 7 over the stored quantity 5. The
// lists below keep them apart: at index 1 the plain edit succeeds, while approving is refused with
// kInFlowApprove.
Answer SaveEdit(PathsTest& t, const std::string& expected, bool approving) {
    return t.Window(expected, "单据修改完成!", [&] {
        t.Ctl().SetVoucherState(suite::kVoucherEditing);
        if (approving) {
            t.V().m_bApproving = -1;
            t.V().ApproveQuantities();
        } else {
            t.Ctl().SetBodyText(1, "iquantity", "7");
        }
        const bool saved = t.V().SaveEditedVoucher();
        // Reset after a refusal as well, because the same voucher serves the next state of the
        // loop.
        t.V().m_bApproving = 0;
        return saved;
    });
}

Answer OnLine(PathsTest& t, const std::string& expected, bool close) {
    return t.Window(expected, close ? "行关闭完成!" : "行打开完成!", [&] {
        // Closing and opening work on the current line, so row 1, the plan's only line, is
        // selected once the plan is shown.
        t.Ctl().SelectCell(1, "cinvcode", 1);
        return close ? t.V().CloseCurrentLine() : t.V().OpenCurrentLine();
    });
}

// The lists follow the order of kPlanStates, so a state added or moved there has to be added or
// moved in each list here. Unverify shows the layout: indexes 0 to 5 are refused as not verified,
// 6 and 7 succeed, 8 to 10 are refused for what was done with the plan since, and 11 is closed.
// WindowSubmit and EngineSubmit carry equal lists, which holds both routes to one wording. Agree
// at index 1 gives the refusal Verify gives for unapproved quantities, although Disagree and
// Reject succeed there.
const Path kPaths[] = {
    {"Edit", [](PathsTest& t, const std::string& e) { return SaveEdit(t, e, false); },
     {kOk, kOk, kOk, kOk, kOk, kOk, kVerifiedEdit, kVerifiedEdit, kVerifiedEdit, kVerifiedEdit, kVerifiedEdit,
      "单据已关闭,不能修改!"}},
    {"ApproveQuantities", [](PathsTest& t, const std::string& e) { return SaveEdit(t, e, true); },
     {kOk, kInFlowApprove, kOk, kInFlowApprove, kOk, kOk, kVerifiedApprove, kVerifiedApprove, kVerifiedApprove,
      kVerifiedApprove, kVerifiedApprove, "单据已关闭,不能进行批复!"}},
    {"Delete",
     [](PathsTest& t, const std::string& e) { return t.Window(e, "", [&] { return t.V().DeleteVoucher(); }, true); },
     {kOk, kInFlowDelete, kOk, kInFlowDelete, kInFlowDelete, kOk, kVerifiedDelete, kVerifiedDelete, kVerifiedDelete,
      kVerifiedDelete, kVerifiedDelete, "单据已关闭,不能删除!"}},
    {"WindowSubmit", WindowSubmit,
     {kUnapprovedSubmit, kInFlowSubmit, kOk, kInFlowSubmit, kOk, kOk, kVerifiedSubmit, kVerifiedSubmit,
      kVerifiedSubmit, kVerifiedSubmit, kVerifiedSubmit, "单据已关闭,不能提交!"}},
    {"EngineSubmit", [](PathsTest& t, const std::string&) { return t.Engine(t.engine->Submit(1)); },
     {kUnapprovedSubmit, kInFlowSubmit, kOk, kInFlowSubmit, kOk, kOk, kVerifiedSubmit, kVerifiedSubmit,
      kVerifiedSubmit, kVerifiedSubmit, kVerifiedSubmit, "单据已关闭,不能提交!"}},
    {"WindowWithdraw", WindowWithdraw,
     {kUnsubmitted, kOk, kUnsubmitted, kOk, kOk, kOk, "已审核单据,不可撤消!", kFinallyApprovedText,
      kFinallyApprovedText, kFinallyApprovedText, kFinallyApprovedText, kFinallyApprovedText}},
    {"Verify",
     [](PathsTest& t, const std::string& e) { return t.Window(e, "单据审核完成!", [&] { return t.V().VerifyVoucher(); }); },
     {kUnapprovedVerify, kUnapprovedVerify, kOk, kInFlowVerify, kInFlowVerify, kOk, kVerifiedVerify, kVerifiedVerify,
      kVerifiedVerify, kVerifiedVerify, kVerifiedVerify, "已关闭单据不能审核!"}},
    {"Unverify",
     [](PathsTest& t, const std::string& e) { return t.Window(e, "单据弃审完成!", [&] { return t.V().UnverifyVoucher(); }); },
     {kUnverified, kUnverified, kUnverified, kUnverified, kUnverified, kUnverified, kOk, kOk,
      "已进行汇总平衡生单,无法取消审核!", "已进行领料申请,无法取消审核!", "已进行领料出库,无法取消审核!",
      "已关闭单据不能弃审!"}},
    {"Close",
     [](PathsTest& t, const std::string& e) { return t.Window(e, "单据关闭完成!", [&] { return t.V().CloseVoucher(); }); },
     {kUnverifiedClose, kUnverifiedClose, kUnverifiedClose, kUnverifiedClose, kUnverifiedClose, kUnverifiedClose, kOk,
      kOk, kOk, kOk, kOk, "单据已关闭!"}},
    {"Open",
     [](PathsTest& t, const std::string& e) { return t.Window(e, "单据打开完成!", [&] { return t.V().OpenVoucher(); }); },
     {kNotClosed, kNotClosed, kNotClosed, kNotClosed, kNotClosed, kNotClosed, kNotClosed, kNotClosed, kNotClosed,
      kNotClosed, kNotClosed, kOk}},
    {"CloseLine", [](PathsTest& t, const std::string& e) { return OnLine(t, e, true); },
     {kUnverifiedLineClose, kUnverifiedLineClose, kUnverifiedLineClose, kUnverifiedLineClose, kUnverifiedLineClose,
      kUnverifiedLineClose, kOk, kOk, kOk, kOk, kOk, "单据已关闭!"}},
    {"OpenLine", [](PathsTest& t, const std::string& e) { return OnLine(t, e, false); },
     {kUnverifiedLineOpen, kUnverifiedLineOpen, kUnverifiedLineOpen, kUnverifiedLineOpen, kUnverifiedLineOpen,
      kUnverifiedLineOpen, "该行未关闭或单据未审核, 未作修改!", "该行未关闭或单据未审核, 未作修改!",
      "该行未关闭或单据未审核, 未作修改!", "该行未关闭或单据未审核, 未作修改!", "该行未关闭或单据未审核, 未作修改!",
      kOk}},
    {"Agree", [](PathsTest& t, const std::string&) { return t.Engine(t.engine->Agree(1)); },
     {kNotInApproval, kUnapprovedVerify, kNotInApproval, kOk, kReturnedAgree, kNotInApproval, kNotInApproval,
      kNotInApproval, kNotInApproval, kNotInApproval, kNotInApproval, kClosedText}},
    {"Disagree", [](PathsTest& t, const std::string&) { return t.Engine(t.engine->Disagree(1)); },
     {kNotInApproval, kOk, kNotInApproval, kOk, kReturnedAgree, kRowChangedText, kNotInApproval, kNotInApproval,
      kNotInApproval, kNotInApproval, kNotInApproval, kClosedText}},
    {"Reject", [](PathsTest& t, const std::string&) { return t.Engine(t.engine->Reject(1)); },
     {kNotInApprovalReject, kOk, kNotInApprovalReject, kOk, "单据已退回制单人,不能再退回!", kNotInApprovalReject,
      kNotInApprovalReject, kNotInApprovalReject, kNotInApprovalReject, kNotInApprovalReject, kNotInApprovalReject,
      "单据已关闭,不能退回!"}},
    {"UndoApproval", [](PathsTest& t, const std::string&) { return t.Engine(t.engine->UndoApproval(1)); },
     {kNoUndo, kNoUndo, kNoUndo, kNoUndo, kNoUndo, kOk, kNoUndo, kOk, "单据已平衡生单,不能撤销审批!",
      "单据已进行领料申请,不能撤销审批!", "单据已领料出库,不能撤销审批!", "单据已关闭,不能撤销审批!"}},
};

TEST_P(PathsTest, MakesTheChangeOrRefusesItNamingTheStateAndChangingNothing) {
    const Path& path = GetParam();
    // A list that is too short would be read past its end in the loop, so the test stops here.
    ASSERT_EQ(path.expected.size(), kStateCount);
    for (size_t i = 0; i < kStateCount; ++i) {
        SCOPED_TRACE(std::string(path.name) + " of a plan " + kPlanStates[i].name);
        Arrange(kPlanStates[i]);
        const std::string expected = path.expected[i];
        // Taken after Arrange, so that only what the path writes can make a difference. FlowRows
        // is added because Snapshot covers just the plan's headers and lines.
        const std::string before = Snapshot() + FlowRows();
        const Answer answer = path.run(*this, expected);
        if (expected == kOk) {
            EXPECT_TRUE(answer.done) << answer.why;
        } else {
            EXPECT_FALSE(answer.done);
            EXPECT_EQ(answer.why, expected);
            EXPECT_EQ(Snapshot() + FlowRows(), before);
        }
        // Checked for both outcomes: a transaction left open by a refusal would carry over into
        // the next state's work.
        EXPECT_FALSE(state().Conn().InTransaction());
        ui().VerifyDone();
    }
}

// Makes one test of each path. The path's name becomes part of the test name, so it must be unique
// and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(EveryState, PathsTest, ::testing::ValuesIn(kPaths),
                         [](const auto& info) { return std::string(info.param.name); });

// The states in words, as the window and the list show them.
TEST(PlanStateWords, NameTheFurthestStateReached) {
    plan::PlanState s;
    EXPECT_EQ(plan::StateWords(s), "录入");
    s.quantitiesApproved = true;
    EXPECT_EQ(plan::StateWords(s), "已批复");
    s.flow = plan::FlowState::Submitted;
    EXPECT_EQ(plan::StateWords(s), "审批中");
    // The flow is still Submitted here, yet the return is what gets named, so the count of returns
    // outranks it.
    s.returns = 1;
    EXPECT_EQ(plan::StateWords(s), "已退回");
    s.flow = plan::FlowState::Approved;
    s.returns = 0;
    s.verified = true;
    EXPECT_EQ(plan::StateWords(s), "已审核");
    s.balanced = true;
    EXPECT_EQ(plan::StateWords(s), "已平衡生单");
    // The flags set earlier stay set, so this shows that closing outranks verified and balanced.
    s.closed = true;
    EXPECT_EQ(plan::StateWords(s), "已关闭");
    // An empty column reads like "0", and a second column of "2" turns the first column's "1" from
    // in approval into returned.
    const std::pair<std::pair<const char*, const char*>, const char*> flows[] = {
        {{"", ""}, "未提交"}, {{"0", "0"}, "未提交"}, {{"1", "0"}, "审批中"},
        {{"1", "2"}, "已退回"}, {{"2", "0"}, "审批通过"}, {{"-1", "0"}, "审批未通过"}};
    for (const auto& [columns, words] : flows) EXPECT_EQ(plan::FlowWords(columns.first, columns.second), words);
}

}  // namespace
}  // namespace plantest
