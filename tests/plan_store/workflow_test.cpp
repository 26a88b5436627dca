// Submitting a plan to the approval workflow from its window and taking the submission back.
#include "entry/shared_lookups.h"
#include "plan/store/plan_workflow.h"
#include "plan_store/workflow_fixture.h"

namespace plantest {
namespace {

using WindowWorkflowTest = WorkflowTest;

// ReleaseFlow is left out on purpose. The person is still told that the submission succeeded, but
// the plan stays free and not submitted, and no flow or task is created.
TEST_F(WindowWorkflowTest, WithoutAReleasedFlowTheSubmissionLeavesThePlanOutOfTheWorkflow) {
    StoreSubmittablePlan();
    Show(1);
    ui().ExpectNotice("提交成功", "");
    V().SubmitVoucher();
    EXPECT_EQ(WorkflowState(1), (FlowColumns{flow::kNotSubmitted, flow::kFree, 0}));
    EXPECT_EQ(FlowRows(), "");
    // The window shows the plan as stored and browses.
    EXPECT_EQ(Ctl().headerText("iverifystate"), flow::Text(flow::kNotSubmitted));
    EXPECT_EQ(window.calls, (std::vector<std::string>{"SetTB over", "CheckSC"}));
}

TEST_F(WindowWorkflowTest, WithAReleasedFlowThePlanIsSubmittedAndItsApproverGetsATask) {
    StoreSubmittablePlan();
    ReleaseFlow();
    Show(1);
    ui().ExpectNotice("提交成功", "");
    V().SubmitVoucher();
    // The columns read state, control, returns pending: submission also puts the plan under the
    // workflow's control.
    EXPECT_EQ(WorkflowState(1), (FlowColumns{flow::kSubmitted, flow::kControlled, 0}));
    // The flow row gives PDID, plan code and plan id; the task row gives the person, the plan id
    // and the task state.
    EXPECT_EQ(FlowRows(), "flow PD7201 0001 1;task P01 1 0;");
    EXPECT_TRUE(entry::HasPendingTask(state().session, 1));
    EXPECT_EQ(Ctl().headerText("iverifystate"), flow::Text(flow::kSubmitted));
}

// A pending return count marks the plan as returned although its state is still submitted.
// Resubmitting takes the count from 2 to 1 and goes to the audit service as SubmitRejectedMessage,
// not as a new application.
TEST_F(WindowWorkflowTest, AReturnedPlanIsResubmittedWithOneReturnLessAndItsStateKept) {
    StoreSubmittablePlan(FlowStateIs(flow::kSubmitted) + ", " + FlowControlIs(flow::kControlled) + ", ireturncount = 2");
    ReleaseFlow();
    Show(1);
    ui().ExpectNotice("提交成功", "");
    V().SubmitVoucher();
    EXPECT_EQ(WorkflowState(1), (FlowColumns{flow::kSubmitted, flow::kControlled, 1}));
    auto calls = log.Find("AuditService", "SubmitRejectedMessage");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].arguments, (std::vector<std::string>{"7201", "7201.Submit", "1", "7201", "0001"}));
    EXPECT_EQ(AuditCalls("SubmitApplicationMessage_2"), 0u);
}

TEST_F(WindowWorkflowTest, APlanChangedSinceItWasShownIsNotSubmitted) {
    StoreSubmittablePlan();
    ReleaseFlow();
    Show(1);
    // Written after Show, so the stored row is no longer the one the window read. The refusal
    // comes before the audit service is called.
    SetColumns(1, "cmemo = 'changed elsewhere'");
    const std::string before = Snapshot();
    ui().ExpectNotice(kRowChangedText, "");
    V().SubmitVoucher();
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(AuditCalls("SubmitApplicationMessage_2"), 0u);
}

TEST_F(WindowWorkflowTest, ARefusedSubmissionIsRolledBackWithTheMarksAlreadyWritten) {
    StoreSubmittablePlan();
    ReleaseFlow();
    Show(1);
    const std::string before = Snapshot();
    // The scripted refusal text is what the person is told. The snapshot and the flow rows then
    // show that nothing written before the refusal remains.
    workflow->audit.Refuse("审批流程未定义审批人");
    ui().ExpectNotice("审批流程未定义审批人", "");
    V().SubmitVoucher();
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(FlowRows(), "");
    // The refusal path must also end its long transaction, not just undo the writes.
    EXPECT_FALSE(suite::LocalLongTransaction::AnyRunning());
}

TEST_F(WindowWorkflowTest, WithoutALongTransactionServiceTheSubmissionTellsWhyAndChangesNothing) {
    StoreSubmittablePlan();
    Show(1);
    // Set after Show, so the plan loads normally and only the submission meets the missing
    // service. The window is not reloaded afterwards, hence no recorded calls.
    workflow->longTransactionUnavailable = true;
    const std::string before = Snapshot();
    ui().ExpectNotice("ActiveX 部件不能创建对象", "");
    V().SubmitVoucher();
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(window.calls.empty());
}

TEST_F(WindowWorkflowTest, AWithdrawalPutsThePlanBackWithNoReturnsPendingAndKeepsItUnderTheWorkflow) {
    StoreSubmittablePlan();
    ReleaseFlow();
    Show(1);
    ui().ExpectNotice("提交成功", "");
    V().SubmitVoucher();
    SetColumns(1, "ireturncount = 3");
    // SetColumns changed the stored row, so the plan is shown again; otherwise the withdrawal
    // would be refused as changed by somebody else.
    Show(1);
    // Drops the calls recorded during the submission, so that the later check sees the
    // withdrawal's refresh alone.
    window.calls.clear();
    ui().ExpectNotice("撤销成功", "");
    V().UndoSubmitVoucher();
    // The count of 3 is cleared outright rather than lowered by one, and the control column stays
    // as the submission set it.
    EXPECT_EQ(WorkflowState(1), (FlowColumns{flow::kNotSubmitted, flow::kControlled, 0}));
    EXPECT_EQ(FlowRows(), "");
    EXPECT_EQ(window.calls, (std::vector<std::string>{"run refresh"}));
    auto calls = log.Find("AuditService", "RevokeAudition");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].arguments, (std::vector<std::string>{"7201", "7201.Submit", "1", "7201", "0001", ""}));
}

// It takes both final approval and workflow control to refuse. An approved plan that is free goes
// back to not submitted, and so does a controlled plan that was disapproved; the refused case
// never reaches RevokeAudition.
TEST_F(WindowWorkflowTest, AWithdrawalIsRefusedOnlyForAPlanFinallyApprovedUnderTheWorkflow) {
    struct Case {
        std::string columns;
        std::string told;
        FlowColumns after;
        size_t revoked;
    };
    const Case cases[] = {
        {FlowControlIs(flow::kControlled) + ", " + FlowStateIs(flow::kApproved), kFinallyApprovedText, FlowColumns{flow::kApproved, flow::kControlled, 0}, 0},
        {FlowControlIs(flow::kFree) + ", " + FlowStateIs(flow::kApproved), "撤销成功", FlowColumns{flow::kNotSubmitted, flow::kFree, 0}, 1},
        {FlowControlIs(flow::kControlled) + ", " + FlowStateIs(flow::kDisapproved), "撤销成功", FlowColumns{flow::kNotSubmitted, flow::kControlled, 0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.columns);
        // Every case stores plan 1 again, so the rows of the case before are removed, lines
        // included. The log is cleared for the same reason: the number of RevokeAudition calls is
        // checked per case.
        Db().Execute("delete from qv_MaterialAppVouchs");
        Db().Execute("delete from qv_MaterialAppVouch");
        log.Clear();
        StoreSubmittablePlan(c.columns);
        Show(1);
        ui().ExpectNotice(c.told, "");
        V().UndoSubmitVoucher();
        EXPECT_EQ(WorkflowState(1), c.after);
        EXPECT_EQ(AuditCalls("RevokeAudition"), c.revoked);
    }
}

TEST_F(WindowWorkflowTest, AWithdrawalOfAChangedPlanOrWithoutAServiceChangesNothing) {
    StoreSubmittablePlan(FlowControlIs(flow::kControlled) + ", " + FlowStateIs(flow::kSubmitted));
    Show(1);
    SetColumns(1, "cmemo = 'changed elsewhere'");
    std::string before = Snapshot();
    ui().ExpectNotice(kRowChangedText, "");
    V().UndoSubmitVoucher();
    EXPECT_EQ(Snapshot(), before);

    // Showing the plan again picks up the changed row, which leaves the missing service as the
    // only reason to fail. The earlier snapshot still holds, because the refused withdrawal wrote
    // nothing.
    Show(1);
    workflow->longTransactionUnavailable = true;
    ui().ExpectNotice("ActiveX 部件不能创建对象", "");
    V().UndoSubmitVoucher();
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(AuditCalls("RevokeAudition"), 0u);
}

// Needs no account, so it is a plain TEST. For a card without a descriptor the text is a lone
// closing tag with a leading space; GetWfVoucherInfo returns it without complaint, while
// ReadWfVoucherInfo throws.
TEST(WorkflowDescriptorTest, OnlyThePlanCardHasADescriptor) {
    EXPECT_EQ(plan::GetWfVoucherInfo("7201"),
              "<Data maintbl='QV_AppVouchView' mainkey='voucherid' mainview='QV_AppVouchView' vouchtype='7201' "
              "ccode='vouchercode' > </Data>");
    EXPECT_EQ(plan::GetWfVoucherInfo("7701"), " </Data>");
    EXPECT_EQ(plan::GetWfVoucherInfo(""), " </Data>");
    EXPECT_THROW(plan::ReadWfVoucherInfo("7701"), suite::Error);
    plan::WfVoucherInfo info = plan::ReadWfVoucherInfo("7201");
    EXPECT_EQ(info.mainview, "QV_AppVouchView");
    EXPECT_EQ(info.ccode, "vouchercode");
}

// An empty answer means there is no objection. A plan that does not exist (9) and an id that is
// not a number (x) get the same text as the closed plan 2. Under card 7701 the closed plan 2 gets
// an empty answer, since its state counts for the plan card alone.
TEST_F(WindowWorkflowTest, CheckPlanOpenAnswersForThePlanCardOnly) {
    StorePlan(1, "0001", "01", {});
    StorePlan(2, "0002", "01", {});
    SetColumns(2, "ccloser = '关闭人'");
    struct Case {
        std::string id, type, answer;
    };
    const Case cases[] = {
        {"1", "7201", ""}, {"2", "7201", kClosedText}, {"9", "7201", kClosedText},
        {"x", "7201", kClosedText}, {"2", "7701", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plan::CheckPlanOpen(state().session, c.id, c.type, Db()), c.answer) << c.id << " " << c.type;
}

}  // namespace
}  // namespace plantest
