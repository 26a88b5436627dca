/*
 * Answers submissions, resubmissions and withdrawals of vouchers and keeps the active flow, the
 * approvers' tasks and the audit history in step with them. The three calls share one path: get
 * the running long transaction's connection, take the next answer, leave with a reason on refusal,
 * otherwise change the rows, record the step and log the call. Committing is left to whoever runs
 * the long transaction. Rows of an existing flow are found by the year FlowYear gives, which need
 * not be the session's.
 */
#include "suite/services/audit_service.h"

#include "suite/db/workflow_columns.h"
#include "suite/services/audit_history.h"
#include "suite/services/flow_year.h"
#include "suite/services/long_transaction.h"

namespace suite {
namespace {

constexpr const char* kComponent = "AuditService";

// The voucher's rows in the workflow tables, for the account and the year of its flow.
constexpr const char* kVoucherTasks =
    " where caccountid = ? and taskyear = ? and trim(cvoucherid) = ? and trim(cVoucherType) = ?";
// Takes its parameters in the same order as kVoucherTasks, so one list of account, year, voucher
// and type serves both.
constexpr const char* kVoucherFlows =
    " where cAcc_Id = ? and cYear = ? and trim(voucherid) = ? and trim(VoucherType) = ?";

// The code of a voucher as the workflow's voucher descriptor names it; empty for business
// objects this service does not know.
std::string VoucherCodeOf(Connection& conn, const std::string& bizObjectID, const std::string& voucherId) {
    if (bizObjectID != "7201") return {};
    auto code = conn.Scalar("select vouchercode from QV_AppVouchView where CAST(voucherid AS VARCHAR(20)) = ?",
                            {voucherId});
    // A voucher missing from the view also gives an empty code, and the submission goes on with
    // it.
    return code ? code->Text() : std::string();
}

std::string Flag(bool b) { return b ? "true" : "false"; }

// The session's user took a step in the voucher's flow of `year`.
void Record(Connection& conn, const SessionConfig& session, const std::string& year, const std::string& voucherId,
            const std::string& type, const std::string& action) {
    // The step's time is the session's business date, not the machine's clock.
    RecordAuditStep(conn, {session.accountId, year, voucherId, type},
                    {session.userId, session.userName, action, session.businessDate});
}

}  // namespace

// Takes the front answer off the shared script, so the script's owner sees it shrink. With no
// script, or none left, the default answer accepts and lets the released flows decide on workflow
// control.
AuditAnswer LocalAuditService::NextAnswer() {
    if (!script_ || script_->answers.empty()) return {};
    AuditAnswer answer = script_->answers.front();
    script_->answers.pop_front();
    return answer;
}

bool LocalAuditService::SubmitApplicationMessage_2(const std::string& bizObjectID, const std::string& eventID,
                                                   const std::string& VoucherId, LoginContext& callerCtx,
                                                   bool& underWorkflow, std::string& strErr) {
    (void)callerCtx;
    // Fetched ahead of NextAnswer, so that a call outside a long transaction throws without using
    // up a scripted answer.
    Connection& conn = LocalLongTransaction::RunningConnection();
    AuditAnswer answer = NextAnswer();
    if (!answer.accept) {
        // A refusal writes to the log only; the workflow tables and underWorkflow stay as they
        // were.
        strErr = answer.reason;
        log_.Append(kComponent, "SubmitApplicationMessage_2", {bizObjectID, eventID, VoucherId}, "false: " + strErr);
        return false;
    }
    auto flow = conn.Scalar(
        "select PDID from q9workflow.Table_WorkFlowRelease"
        " where cbizobjectid = ? and cacc_id = ? and cyear = ? and status = " +
            std::to_string(workflow_column::kFlowInForce) + " limit 1",
        {bizObjectID, session_.accountId, session_.year});
    // A scripted value wins; without one, finding a released flow decides. A scripted true with no
    // released flow reports workflow control but writes no rows, as there is no PDID to write them
    // under.
    underWorkflow = answer.underWorkflow.value_or(flow.has_value());
    if (underWorkflow && flow) {
        const std::string pdid = flow->Text();
        // A flow the voucher ran in before, of whatever year, gives way to the new one.
        const Params voucher{session_.accountId,
                             FlowYear(conn, session_.accountId, VoucherId, bizObjectID, session_.year), VoucherId,
                             bizObjectID};
        // The deletes go by the year of the earlier flow and the inserts below by the session's.
        // For a voucher whose flow was of 2026 and which is submitted again in 2027, the 2026 rows
        // go and 2027 rows take their place.
        conn.Execute(std::string("delete from q9workflow.WF_ActiveFlow") + kVoucherFlows, voucher);
        conn.Execute(std::string("delete from q9workflow.table_task") + kVoucherTasks, voucher);
        conn.Execute(
            "insert into q9workflow.WF_ActiveFlow (PDID, cYear, cAcc_Id, VoucherCode, voucherid, VoucherType)"
            " values (?, ?, ?, ?, ?, ?)",
            {pdid, session_.year, session_.accountId, VoucherCodeOf(conn, bizObjectID, VoucherId), VoucherId,
             bizObjectID});
        // Makes one open task for each approver row of the flow. A flow with no approvers gets its
        // active row but no task.
        conn.Execute(
            "insert into q9workflow.table_task (cuserid, taskyear, caccountid, ctk_state, cvoucherid, cVoucherType)"
            " select cpsn_num, ?, ?, " + std::to_string(workflow_column::kTaskOpen) +
                ", ?, ? from q9workflow.WF_FlowApprover where PDID = ?",
            {session_.year, session_.accountId, VoucherId, bizObjectID, pdid});
        Record(conn, session_, session_.year, VoucherId, bizObjectID, "提交");
    }
    log_.Append(kComponent, "SubmitApplicationMessage_2", {bizObjectID, eventID, VoucherId},
                "true, under workflow " + Flag(underWorkflow));
    return true;
}

bool LocalAuditService::SubmitRejectedMessage(const std::string& bizObjectID, const std::string& eventID,
                                              const std::string& VoucherId, const std::string& VoucherType,
                                              const std::string& voucherCode, LoginContext& callerCtx,
                                              std::string& strErr) {
    (void)callerCtx;
    Connection& conn = LocalLongTransaction::RunningConnection();
    AuditAnswer answer = NextAnswer();
    const std::vector<std::string> args{bizObjectID, eventID, VoucherId, VoucherType, voucherCode};
    if (!answer.accept) {
        strErr = answer.reason;
        log_.Append(kComponent, "SubmitRejectedMessage", args, "false: " + strErr);
        return false;
    }
    // The returned voucher goes back to its approvers, in the flow it runs in.
    const std::string year = FlowYear(conn, session_.accountId, VoucherId, VoucherType, session_.year);
    // Reopens the existing tasks instead of making new ones, so the approvers remain those of the
    // submission. The state is not part of the condition: tasks already dealt with are opened
    // again too.
    conn.Execute("update q9workflow.table_task set ctk_state = " + std::to_string(workflow_column::kTaskOpen) +
                     kVoucherTasks,
                 {session_.accountId, year, VoucherId, VoucherType});
    Record(conn, session_, year, VoucherId, VoucherType, "重新提交");
    log_.Append(kComponent, "SubmitRejectedMessage", args, "true");
    return true;
}

bool LocalAuditService::RevokeAudition(const std::string& bizObjectID, const std::string& eventID,
                                       const std::string& VoucherId, const std::string& VoucherType,
                                       const std::string& cVoucherCode, const std::string& reserved,
                                       LoginContext& callerCtx, std::string& strErr) {
    (void)callerCtx;
    Connection& conn = LocalLongTransaction::RunningConnection();
    AuditAnswer answer = NextAnswer();
    const std::vector<std::string> args{bizObjectID, eventID, VoucherId, VoucherType, cVoucherCode, reserved};
    if (!answer.accept) {
        strErr = answer.reason;
        log_.Append(kComponent, "RevokeAudition", args, "false: " + strErr);
        return false;
    }
    // Worked out once, ahead of the deletes, so that both tables and the history step go by the
    // same year.
    const std::string year = FlowYear(conn, session_.accountId, VoucherId, VoucherType, session_.year);
    const Params voucher{session_.accountId, year, VoucherId, VoucherType};
    conn.Execute(std::string("delete from q9workflow.table_task") + kVoucherTasks, voucher);
    conn.Execute(std::string("delete from q9workflow.WF_ActiveFlow") + kVoucherFlows, voucher);
    // The earlier history stays; the withdrawal is added to it as a further step.
    Record(conn, session_, year, VoucherId, VoucherType, "撤销提交");
    log_.Append(kComponent, "RevokeAudition", args, "true");
    return true;
}

}  // namespace suite
