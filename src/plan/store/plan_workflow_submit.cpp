// Submission and withdrawal of a plan, shared by the plan window and the engine's callbacks.
#include <exception>

#include "db/workflow_states.h"
#include "entry/store_support.h"
#include "entry/text.h"
#include "plan/store/plan_changes.h"
#include "plan/store/plan_state.h"
#include "plan/store/plan_workflow.h"

namespace plan {
namespace {

namespace flow = db::flow;

// The plan row as the caller read it: the key and the version text handed in.
std::string Guarded(const std::string& keyColumn) {
    // The placeholders fix the parameter order, version text first and key second, so each caller
    // passes {stamp, key}. A row that was changed or deleted meanwhile matches nothing, which
    // shows as Eof on a read and as 0 rows on an update.
    return " where CAST(hxts AS VARCHAR(20)) = ? and " + keyColumn + " = ?";
}

}  // namespace

namespace workflow_detail {

// Reads the row under the version test, asks RefusalOf about the stored state, then follows one of
// two paths chosen by the stored return count. A false return can come after a header update has
// already run, and nothing is undone here, so a caller that opened a transaction must roll it back
// on false.
bool SubmitPlan(entry::Session& session, const std::string& bizObjectID, const std::string& eventID,
                const std::string& VoucherId, const std::string& voucherType, suite::LoginContext& callerCtx,
                const std::string& m_hxts, std::string& strErr, bool fromWindow) {
    try {
        suite::WorkflowServices& services = WorkflowServicesOf(session);
        std::unique_ptr<suite::AuditService> proxy = services.NewAuditService();
        std::unique_ptr<suite::LongTransaction> ltm = services.NewLongTransaction();
        // Only the connection is taken from this service. Start, BeginTransaction, Commit and
        // Finish belong to the caller, as SubmitVoucher does them on a service object of its own.
        suite::Connection& conn = ltm->RequestConnection();
        const WfVoucherInfo info = ReadWfVoucherInfo(voucherType);
        const suite::Param key = entry::IdParam(VoucherId);
        // The version is compared as text, so blanks around it could make an unchanged row look
        // changed.
        const std::string stamp = entry::Trim(m_hxts);
        const std::string id = entry::Trim(VoucherId);

        suite::Recordset rs = conn.Query(
            "select ireturncount, " + info.ccode + " from " + info.maintbl + Guarded(info.mainkey), {stamp, key});
        if (rs.Eof()) {
            strErr = WfMessage(session, kMsgRowChanged);
            return false;
        }
        // A null count is read as 0, so a plan that was never returned takes the first-submission
        // path.
        const long long returns = rs.Field(0).IsNull() ? 0 : rs.Field(0).Int();
        const std::string code = rs.Field(1).Text();
        // A plan without a readable state is not refused here; the guarded updates below still
        // have to find its row.
        if (std::optional<PlanState> stored = ReadPlanState(conn, key)) {
            if (std::optional<std::string> refusal = RefusalOf(*stored, PlanChange::Submit)) {
                strErr = *refusal;
                return false;
            }
        }

        // The path is chosen by the count alone. A plan with count 2 is resubmitted and left with
        // 1, and this branch does not write iverifystate itself.
        if (returns != 0) {
            // A returned plan goes back to its approvers as a resubmission.
            if (!proxy->SubmitRejectedMessage(bizObjectID, eventID, id, bizObjectID, code, callerCtx, strErr)) {
                WriteTrace(session, "DoSubmit failed");
                return false;
            }
            // The version test is repeated because the flow was called since the read: if the
            // row's version has moved, no row matches and the submission fails.
            if (conn.Execute("update " + info.basetbl + " set ireturncount = ireturncount - 1" + Guarded(info.basekey),
                             {stamp, key}) == 0) {
                strErr = WfMessage(session, kMsgRowChanged);
                return false;
            }
            WriteTrace(session, "DoSubmit succeeded");
            return true;
        }

        // The set list depends on the caller: the window writes iverifystate and iswfcontrolled,
        // the engine's call only the first. This is the last statement here that tests the version
        // handed in.
        long long kept = conn.Execute("update " + info.basetbl + " set iverifystate = " + flow::Text(flow::kSubmitted) +
                                          (fromWindow ? ", iswfcontrolled = " + flow::Text(flow::kControlled) : "") +
                                          Guarded(info.basekey),
                                      {stamp, key});
        // Nothing is handed to the flow for a plan that was not marked.
        if (kept == 0) {
            strErr = WfMessage(session, kMsgRowChanged);
            return false;
        }
        // Two results must be kept apart: a false return of the call is a failure, while success
        // with this flag still false means that no flow took the plan.
        bool underWorkflow = false;
        if (!proxy->SubmitApplicationMessage_2(bizObjectID, eventID, id, callerCtx, underWorkflow, strErr)) {
            if (!fromWindow) WriteTrace(session, "DoSubmit failed");
            return false;
        }
        // The key alone selects the row, since the marking update has already run on it and the
        // version handed in may no longer match. The reset writes both columns, for the engine's
        // call as well.
        if (!underWorkflow)
            kept = conn.Execute(
                "update " + info.basetbl + " set iswfcontrolled = " + flow::Text(flow::kFree) +
                    ", iverifystate = " + flow::Text(flow::kNotSubmitted) + " where " + info.basekey + " = ?",
                {key});
        // When a flow took the plan, kept still holds the nonzero count of the marking update, so
        // this test can only fail after the reset.
        if (kept == 0) {
            strErr = WfMessage(session, kMsgRowChanged);
            return false;
        }
        if (!fromWindow) WriteTrace(session, "DoSubmit succeeded");
        return true;
    } catch (const std::exception& e) {
        // Exceptions become a false return with a text. SubmitVoucher relies on this: an exception
        // passing through it would skip its Rollback and Finish.
        strErr = e.what();
        WriteTrace(session, "DoSubmit ErrHandler:" + strErr);
        return false;
    }
}

}  // namespace workflow_detail

bool WorkflowSubmit(entry::Session& session, const std::string& bizObjectID, const std::string& eventID,
                    const std::string& VoucherId, suite::LoginContext& callerCtx, const std::string& m_hxts,
                    std::string& strErr) {
    // bizObjectID serves as the voucher type too, so it must be a type that ReadWfVoucherInfo
    // knows; with another one the submission fails with the reason in strErr.
    return workflow_detail::SubmitPlan(session, bizObjectID, eventID, VoucherId, bizObjectID, callerCtx, m_hxts, strErr,
                                       true);
}

// The version is tested only by the first read; the closing update goes by key. Like SubmitPlan,
// it leaves the transaction to the caller.
bool WorkflowUndoSubmit(entry::Session& session, const std::string& bizObjectID, const std::string& eventID,
                        const std::string& VoucherId, const std::string& VoucherType, suite::LoginContext& callerCtx,
                        const std::string& m_hxts, std::string& strErr, const std::string& cVoucherCode) {
    try {
        const WfVoucherInfo info = ReadWfVoucherInfo(VoucherType);
        suite::WorkflowServices& services = WorkflowServicesOf(session);
        std::unique_ptr<suite::AuditService> proxy = services.NewAuditService();
        std::unique_ptr<suite::LongTransaction> ltm = services.NewLongTransaction();
        suite::Connection& conn = ltm->RequestConnection();
        const suite::Param key = entry::IdParam(VoucherId);
        const std::string id = entry::Trim(VoucherId);

        suite::Recordset rs = conn.Query(
            "select hxts, iswfcontrolled, iverifystate"
            " from " + info.maintbl + Guarded(info.mainkey),
            {entry::Trim(m_hxts), key});
        WriteTrace(session, "UndoSubmit judge hxts");
        if (rs.Eof()) {
            strErr = WfMessage(session, kMsgRowChanged);
            return false;
        }
        // Both conditions must hold. An approved plan that is not under workflow control passes
        // this test and is judged by RefusalOf below.
        if (flow::Is(rs.Text("iswfcontrolled"), flow::kControlled) &&
            flow::Is(rs.Text("iverifystate"), flow::kApproved)) {
            strErr = WfMessage(session, kMsgFinallyApproved);
            return false;
        }
        if (std::optional<PlanState> stored = ReadPlanState(conn, key)) {
            if (std::optional<std::string> refusal = RefusalOf(*stored, PlanChange::Withdraw)) {
                strErr = *refusal;
                return false;
            }
        }
        WriteTrace(session, "UndoSubmit :bizObjectID|" + bizObjectID + "|eventID|" + eventID + "|VoucherId|" + VoucherId +
                          "|VoucherType|" + VoucherType + "|m_hxts|" + m_hxts + "|strErr|" + strErr +
                          "|cVoucherCode|" + cVoucherCode);
        // The flow is asked before the header is written, so when it declines, iverifystate and
        // ireturncount have not been touched here.
        if (!proxy->RevokeAudition(bizObjectID, eventID, id, VoucherType, cVoucherCode, "", callerCtx, strErr)) {
            WriteTrace(session, "UndoSubmitAuditServiceProxySetAbort");
            return false;
        }
        // iswfcontrolled stays: the plan remains one of the workflow's until it is submitted again.
        if (conn.Execute("update " + info.basetbl + " set iverifystate = " + flow::Text(flow::kNotSubmitted) +
                             ", ireturncount = 0 where " + info.basekey + " = ?",
                         {key}) == 0) {
            // This update has no version test, so 0 rows means that the key found no header row,
            // hence a different message from the one for a changed row.
            strErr = WfMessage(session, kMsgNotUpdated);
            return false;
        }
        WriteTrace(session, "UndoSubmitAuditServiceProxySetComplete");
        return true;
    } catch (const std::exception& e) {
        strErr = e.what();
        WriteTrace(session, "UndoSubmit ErrHandler:" + strErr);
        return false;
    }
}

}  // namespace plan
