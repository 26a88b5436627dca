// The workflow engine driving a plan through the module's callbacks.
#include "plan/store/cls_workflow_srv.h"
#include "plan_store/workflow_fixture.h"
#include "suite/services/long_transaction.h"
#include "suite/services/workflow_texts.h"

namespace plantest {
namespace {

using EngineTest = WorkflowTest;

// Callbacks hand their business data back as XML text; this picks a single item out of it, such as
// the error text or the plan's header.
std::string Item(const std::string& text, const std::string& name) {
    suite::BizDataXml xml;
    xml.Load(text);
    return xml.GetItem(name);
}

// FlowColumns lists the workflow state, the control mark and the return count, then the verifier
// and verification date where a test gives them. Control and count start as NULL here and must
// still be NULL afterwards: of these three, a submission that a flow takes writes the state alone.
TEST_F(EngineTest, ASubmissionMarksThePlanSubmittedAndLeavesItsWorkflowMarkAlone) {
    StoreSubmittablePlan(FlowControlIs(std::nullopt) + ", ireturncount = NULL");
    ReleaseFlow();
    auto out = engine->Submit(1);
    EXPECT_TRUE(out.result) << out.strErr;
    EXPECT_EQ(out.voucherType, "7201");
    EXPECT_EQ(WorkflowState(1), (FlowColumns{flow::kSubmitted, std::nullopt, std::nullopt}));
    // The task's last figure is 0 while the approver has yet to act; after an approval or a
    // rejection the tests below find 1 there.
    EXPECT_EQ(FlowRows(), "flow PD7201 0001 1;task P01 1 0;");
    EXPECT_EQ(Trace().back(), "DoSubmit succeeded");
}

// ReleaseFlow is not called, so no flow can take the plan. The control mark starts as kControlled
// and must end as kFree with the state kNotSubmitted, yet the submission answers true.
TEST_F(EngineTest, ASubmissionNoFlowTakesLeavesThePlanOutOfTheWorkflowAndStillSucceeds) {
    StoreSubmittablePlan(FlowControlIs(flow::kControlled));
    auto out = engine->Submit(1);
    EXPECT_TRUE(out.result) << out.strErr;
    EXPECT_EQ(WorkflowState(1), (FlowColumns{flow::kNotSubmitted, flow::kFree, 0}));
}

// The type is passed by reference: it goes in as 27 and comes back as 7201. No flow is released,
// so the change to kNotSubmitted and kFree shows that plan 1 was processed in spite of the foreign
// type.
TEST_F(EngineTest, ASubmissionOfAnotherTypeStillWorksOnThePlanAndHandsThePlanTypeBack) {
    StoreSubmittablePlan();
    std::string biz = "7201", event = "7201.Submit", id = "1", type = "27", context, stamp = Stamp(1), err, bill;
    bool controlled = false;
    suite::LoginContext ctx;
    plan::clsWorkFlowSrv srv(state().session);
    // A direct call to the service has no engine around it, so the test supplies the long
    // transaction itself; without one DoSubmit fails, as a later test shows.
    EXPECT_TRUE(InEngineTransaction(
        [&] { return srv.DoSubmit(biz, event, id, type, context, ctx, stamp, controlled, err, nullptr, bill); }));
    EXPECT_EQ(type, "7201");
    EXPECT_EQ(WorkflowState(1), (FlowColumns{flow::kNotSubmitted, flow::kFree, 0}));
}

// A flow is released, so a missing flow cannot explain the refusal. A wrong number, an empty text
// and a text that is no number all count as stale, and the audit service receives no submission
// for them.
TEST_F(EngineTest, AStaleSubmissionIsRefusedBeforeTheFlowIsAsked) {
    StoreSubmittablePlan();
    ReleaseFlow();
    const std::string before = Snapshot();
    for (const char* stamp : {"999999", "", "x"}) {
        auto out = engine->Submit(1, stamp);
        EXPECT_FALSE(out.result);
        EXPECT_EQ(out.strErr, kRowChangedText);
    }
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(AuditCalls("SubmitApplicationMessage_2"), 0u);
}

// With a return count above zero the submission goes to the audit service as
// SubmitRejectedMessage. The count drops by one, from 2 to 1, rather than being cleared, and no
// released flow is needed for it.
TEST_F(EngineTest, AResubmissionAfterTwoReturnsLowersTheCountAndKeepsTheState) {
    StoreSubmittablePlan(FlowStateIs(flow::kSubmitted) + ", ireturncount = 2");
    auto out = engine->Submit(1);
    EXPECT_TRUE(out.result) << out.strErr;
    EXPECT_EQ(WorkflowState(1), (FlowColumns{flow::kSubmitted, std::nullopt, 1}));
    auto calls = log.Find("AuditService", "SubmitRejectedMessage");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].arguments, (std::vector<std::string>{"7201", "7201.Submit", "1", "7201", "0001"}));
}

TEST_F(EngineTest, TheEnginesRollbackLeavesNothingOfAFailedCallback) {
    StoreSubmittablePlan();
    ReleaseFlow();
    std::string before = Snapshot();
    // The first submission marks the plan before the flow refuses it.
    workflow->audit.Refuse("流程已停用");
    // The refusal applies to this submission only: the next one succeeds. The snapshot taken
    // before it proves that the mark already written to the plan was rolled back.
    auto refused = engine->Submit(1);
    EXPECT_FALSE(refused.result);
    EXPECT_EQ(refused.strErr, "流程已停用");
    EXPECT_EQ(Trace().back(), "DoSubmit failed");
    EXPECT_EQ(Snapshot(), before);

    // A resubmission whose own update fails after the flow reopened the approver's task.
    ASSERT_TRUE(engine->Submit(1).result);
    // The rejection leaves a return count above zero, which turns the next submission into a
    // resubmission.
    ASSERT_TRUE(engine->Reject(1).result);
    // The snapshot is taken again because the submission and the rejection have changed the plan
    // for good; the old one would no longer match.
    before = Snapshot();
    const std::string flows = FlowRows();
    EXPECT_EQ(flows, "flow PD7201 0001 1;task P01 1 1;");
    // The failure strikes only an update that lowers the return count, so it hits the plan's own
    // update in the resubmission. It is set up after the rejection so that the earlier steps run
    // undisturbed.
    FailOn("UPDATE", "qv_MaterialAppVouch", "NEW.ireturncount < OLD.ireturncount");
    auto failed = engine->Submit(1);
    EXPECT_FALSE(failed.result);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(FlowRows(), flows);
    // A failed callback must not leave the long transaction open either, or later work would run
    // inside it.
    EXPECT_FALSE(suite::LocalLongTransaction::AnyRunning());
}

// Three withdrawals of the same plan, each after a change to its columns: approved under control,
// approved but free, and submitted without a verifier. Only the last may reach the audit service.
TEST_F(EngineTest, AWithdrawalIsRefusedForAFinallyApprovedPlanUnderTheWorkflow) {
    StoreSubmittablePlan(FlowControlIs(flow::kControlled) + ", " + FlowStateIs(flow::kApproved) + ", chandler = '审批人'");
    auto refused = engine->Withdraw(1);
    EXPECT_FALSE(refused.result);
    EXPECT_EQ(refused.strErr, kFinallyApprovedText);
    EXPECT_EQ(AuditCalls("RevokeAudition"), 0u);

    // Out of the workflow's control it is still verified: nothing to withdraw, as in the window.
    SetColumns(1, FlowControlIs(flow::kFree) + ", ireturncount = 1");
    // The control mark is now free, but state and verifier still say approved, so the refusal
    // comes with a different text and again writes nothing.
    const std::string before = Snapshot();
    auto verified = engine->Withdraw(1);
    EXPECT_FALSE(verified.result);
    EXPECT_EQ(verified.strErr, "已审核单据,不可撤消!");
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(AuditCalls("RevokeAudition"), 0u);

    // Both the state and the verifier have to change, since either would still mark the plan as
    // approved. The withdrawal then also brings the return count from 1 down to 0.
    SetColumns(1, FlowStateIs(flow::kSubmitted) + ", chandler = NULL");
    auto out = engine->Withdraw(1);
    EXPECT_TRUE(out.result) << out.strErr;
    EXPECT_EQ(WorkflowState(1), (FlowColumns{flow::kNotSubmitted, flow::kFree, 0}));
    // The call log runs through the whole test, so a count of 1 also covers the two refused
    // withdrawals.
    EXPECT_EQ(AuditCalls("RevokeAudition"), 1u);
}

TEST_F(EngineTest, AnApprovalVerifiesThePlanInTheApproversNameAndHandsTheNewVersionBack) {
    StoreSubmittablePlan();
    ReleaseFlow();
    ASSERT_TRUE(engine->Submit(1).result);
    auto out = engine->Agree(1);
    EXPECT_TRUE(out.result) << out.errMsg;
    EXPECT_EQ(WorkflowState(1), (FlowColumns{flow::kApproved, std::nullopt, 0, "审批人", "2026-12-16"}));
    suite::KeyDataXml key;
    key.Load(out.keyData);
    // The approval changes the row and with it the version. The key data must carry the version as
    // it stands after the update, since the one the caller held is now stale.
    EXPECT_EQ(key.GetItem("Hxts"), Stamp(1));
    EXPECT_EQ(out.errMsg, "");
    EXPECT_EQ(FlowRows(), "flow PD7201 0001 1;task P01 1 1;");
}

// An empty version skips the test here, whereas a submission refuses an empty one as stale.
TEST_F(EngineTest, AnApprovalTestsTheVersionOnlyWhenOneIsHandedIn) {
    StoreSubmittablePlan(FlowStateIs(flow::kSubmitted));
    const std::string before = Snapshot();
    auto stale = engine->Agree(1, "999999");
    EXPECT_FALSE(stale.result);
    EXPECT_EQ(stale.errMsg, kRowChangedText);
    EXPECT_EQ(Item(stale.bizData, "errMsg"), kRowChangedText);
    EXPECT_EQ(Snapshot(), before);

    auto unversioned = engine->Agree(1, "");
    EXPECT_TRUE(unversioned.result) << unversioned.errMsg;
    EXPECT_EQ(WorkflowState(1), (FlowColumns{flow::kApproved, std::nullopt, 0, "审批人", "2026-12-16"}));
}

// The second call is answered like a plan changed by somebody else, not with a silent success.
TEST_F(EngineTest, ADisapprovalHappensOnce) {
    StoreSubmittablePlan(FlowStateIs(flow::kSubmitted));
    EXPECT_TRUE(engine->Disagree(1).result);
    EXPECT_EQ(WorkflowState(1), (FlowColumns{flow::kDisapproved, std::nullopt, 0}));
    auto again = engine->Disagree(1);
    EXPECT_FALSE(again.result);
    EXPECT_EQ(again.errMsg, kRowChangedText);
}

// A closed plan goes nowhere: returned to its maker it could be neither edited nor submitted.
TEST_F(EngineTest, NoApproverActionChangesAClosedPlan) {
    // The state is still kSubmitted, so the closer's name alone is what stops each action.
    StoreSubmittablePlan(FlowStateIs(flow::kSubmitted) + ", ireturncount = NULL, ccloser = '关闭人'");
    const std::string before = Snapshot();
    const std::pair<const char*, const char*> cases[] = {
        {"Agree", kClosedText}, {"Disagree", kClosedText}, {"Reject", "单据已关闭,不能退回!"}};
    for (const auto& [action, why] : cases) {
        auto out = engine->Audit(1, action, std::nullopt);
        EXPECT_FALSE(out.result) << action;
        EXPECT_EQ(out.errMsg, why) << action;
    }
    EXPECT_EQ(Snapshot(), before);
}

// Action names are compared with their case: "agree" is not "Agree" and falls among the unknown
// actions. The key data still comes back complete, with the plan's id and current version.
TEST_F(EngineTest, AnyOtherActionChangesNothingAndAnswersTrue) {
    StoreSubmittablePlan(FlowStateIs(flow::kSubmitted));
    const std::string before = Snapshot();
    auto out = engine->Audit(1, "agree", std::nullopt);
    EXPECT_TRUE(out.result);
    EXPECT_EQ(Snapshot(), before);
    suite::KeyDataXml key;
    key.Load(out.keyData);
    EXPECT_EQ(key.GetItem("VoucherId"), "1");
    EXPECT_EQ(key.GetItem("Hxts"), Stamp(1));
}

// Unlike an approval, undoing ignores the version handed in: 999999 is stale, yet the first two
// cases succeed. The expected columns name no verifier or date, so undoing a final approval has to
// clear both.
TEST_F(EngineTest, UndoingPutsAnApprovedOrDisapprovedPlanBackToSubmittedWhateverItsVersion) {
    struct Case {
        std::string columns;
        bool result;
        FlowColumns after;
        std::string why = "";
    };
    const Case cases[] = {
        {FlowStateIs(flow::kApproved) + ", chandler = '审批人', dveridate = '2026-12-16'", true, FlowColumns{flow::kSubmitted, std::nullopt, 0}},
        {FlowStateIs(flow::kDisapproved), true, FlowColumns{flow::kSubmitted, std::nullopt, 0}},
        {FlowStateIs(flow::kSubmitted), false, FlowColumns{flow::kSubmitted, std::nullopt, 0}, "单据没有可撤销的审批!"},
        {FlowStateIs(std::nullopt), false, FlowColumns{std::nullopt, std::nullopt, 0}, "单据没有可撤销的审批!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.columns);
        // Each case stores plan 1 anew, so the rows of the case before must go first.
        Db().Execute("delete from qv_MaterialAppVouchs");
        Db().Execute("delete from qv_MaterialAppVouch");
        StoreSubmittablePlan(c.columns);
        auto out = engine->UndoApproval(1, "999999");
        EXPECT_EQ(out.result, c.result);
        EXPECT_EQ(out.errMsg, c.why);
        EXPECT_EQ(WorkflowState(1), c.after);
        if (c.result) {
            suite::KeyDataXml key;
            key.Load(out.keyData);
            EXPECT_EQ(key.GetItem("Hxts"), Stamp(1));
        }
    }
}

// The third argument is the engine's own error. For an approved plan that error is passed on as
// the answer, together with the plan's header, and nothing is written.
TEST_F(EngineTest, UndoingAFinalApprovalTheEngineCouldNotUndoHandsThePlanBack) {
    StoreSubmittablePlan(FlowStateIs(flow::kApproved) + ", chandler = '审批人'");
    const std::string before = Snapshot();
    auto out = engine->UndoApproval(1, std::nullopt, "引擎撤销失败");
    EXPECT_FALSE(out.result);
    EXPECT_EQ(out.errMsg, "引擎撤销失败");
    EXPECT_EQ(Item(out.bizData, "errmsg"), "引擎撤销失败");
    EXPECT_NE(Item(out.bizData, "domHead").find("vouchercode=\"0001\""), std::string::npos);
    EXPECT_EQ(Snapshot(), before);

    // In any other state there is no approval to undo, and that is the answer.
    SetColumns(1, FlowStateIs(flow::kSubmitted) + ", chandler = NULL");
    // The state is checked before the engine's error is considered, so the error handed in does
    // not appear in the answer.
    auto other = engine->UndoApproval(1, std::nullopt, "引擎撤销失败");
    EXPECT_FALSE(other.result);
    EXPECT_EQ(other.errMsg, "单据没有可撤销的审批!");
}

TEST_F(EngineTest, UndoingForAMissingPlanAnswersWithTheChangedPlanText) {
    auto out = engine->UndoApproval(42);
    EXPECT_FALSE(out.result);
    EXPECT_EQ(out.errMsg, kRowChangedText);
    EXPECT_EQ(Item(out.bizData, "errmsg"), kRowChangedText);
}

// The id begins with a whole number but is not one as a whole. Reading just the leading 1 would
// approve plan 1, so the entire text has to convert.
TEST_F(EngineTest, KeyDataThatNamesNoWholeNumberFailsWithoutWriting) {
    StoreSubmittablePlan(FlowStateIs(flow::kSubmitted));
    const std::string before = Snapshot();
    plan::clsWorkFlowSrv srv(state().session);
    suite::LoginContext ctx;
    std::string key = "<KeyData><VoucherId>1 or 1=1</VoucherId><VoucherType>7201</VoucherType></KeyData>";
    std::string action = "<AuditAction><Action>Agree</Action></AuditAction>", biz, err;
    // The key data is passed by reference and may be rewritten on success; after a failure it must
    // be what the caller handed in.
    const std::string keyIn = key;
    EXPECT_FALSE(InEngineTransaction([&] { return srv.DoAudition(key, action, biz, ctx, err); }));
    EXPECT_EQ(err, "类型不匹配");
    EXPECT_EQ(Item(biz, "errmsg"), "类型不匹配");
    EXPECT_EQ(key, keyIn);
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(EngineTest, AnApprovalWhoseContextNamesNobodyIsRefused) {
    StoreSubmittablePlan(FlowStateIs(flow::kSubmitted));
    const std::string before = Snapshot();
    plan::clsWorkFlowSrv srv(state().session);
    suite::LoginContext ctx{"WT", "", "unknown token"};
    // The empty Hxts switches the version test off, which leaves the unknown token as the reason
    // for the refusal.
    std::string key = "<KeyData><VoucherId>1</VoucherId><VoucherType>7201</VoucherType><Hxts/></KeyData>";
    std::string action = "<AuditAction><Action>Agree</Action></AuditAction>", biz, err;
    EXPECT_FALSE(InEngineTransaction([&] { return srv.DoAudition(key, action, biz, ctx, err); }));
    EXPECT_EQ(err, "审批人不明,不能审批!");
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(EngineTest, WithoutARunningLongTransactionACallbackFailsWithItsReason) {
    StoreSubmittablePlan();
    plan::clsWorkFlowSrv srv(state().session);
    std::string biz = "7201", event = "7201.Submit", id = "1", type, context, stamp = Stamp(1), err, bill;
    bool controlled = false;
    suite::LoginContext ctx;
    EXPECT_FALSE(srv.DoSubmit(biz, event, id, type, context, ctx, stamp, controlled, err, nullptr, bill));
    EXPECT_FALSE(err.empty());
    // A callback that breaks off traces its reason after "ErrHandler:", while a submission refused
    // by the flow ends with "DoSubmit failed".
    EXPECT_EQ(Trace().back(), "DoSubmit ErrHandler:" + err);
    EXPECT_EQ(WorkflowState(1), (FlowColumns{std::nullopt, std::nullopt, 0}));
}

TEST_F(EngineTest, HandleBizExceptionAnswersFalseAndLeavesEverythingAsItWas) {
    plan::clsWorkFlowSrv srv(state().session);
    std::string key = "k", action = "a", result = "r", biz = "b", err = "e";
    suite::LoginContext ctx{"WT", "t", "token"};
    EXPECT_FALSE(srv.HandleBizException(key, action, result, biz, ctx, err));
    // Joining all the by-reference arguments checks them at once: k, a, r, b, e, then WT, t and
    // token give "karbeWTttoken".
    EXPECT_EQ(key + action + result + biz + err + ctx.SubSysID + ctx.TaskID + ctx.token, "karbeWTttoken");
}

TEST_F(EngineTest, TracesNeverCarryTheConnectionText) {
    StoreSubmittablePlan(FlowStateIs(flow::kApproved));
    ASSERT_TRUE(engine->UndoApproval(1).result);
    // Finding no connection text proves little if the connection line was never traced, so the
    // test also requires that line to be there.
    bool connectionTraced = false;
    for (const std::string& line : Trace()) {
        EXPECT_EQ(line.find(account.ConnectionText()), std::string::npos) << line;
        if (line.rfind("UndoAudition:Conn =", 0) == 0) connectionTraced = true;
    }
    EXPECT_TRUE(connectionTraced);
    for (const auto& entry : log.Entries()) EXPECT_EQ(entry.ToString().find(account.ConnectionText()), std::string::npos);
}

}  // namespace
}  // namespace plantest
