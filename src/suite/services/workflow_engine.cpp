/*
 * Plays the workflow engine for one plan voucher per call. The public actions lead to Run, which
 * begins a long transaction, reads the voucher, registers a token for the approver and calls a
 * newly created callback object. On true, KeepTasks updates history and tasks before the commit;
 * on false the transaction is rolled back. SetApprover changes who acts in later calls, and the
 * outcomes pile up in the driver.
 */
#include "suite/services/workflow_engine.h"

#include "suite/db/workflow_columns.h"
#include "suite/services/audit_history.h"
#include "suite/services/flow_year.h"
#include "suite/services/long_transaction.h"
#include "suite/services/workflow_texts.h"

namespace suite {
namespace {

constexpr const char* kComponent = "WorkflowEngine";
constexpr const char* kPlanType = "7201";

// Forgets the approver's token however the call ends.
class TokenScope {
public:
    explicit TokenScope(const ContextUser& user) : token_(RegisterLoginToken(user)) {}
    ~TokenScope() { ForgetLoginToken(token_); }
    // A copy would forget the same token a second time, possibly while the other owner still needs
    // it.
    TokenScope(const TokenScope&) = delete;
    TokenScope& operator=(const TokenScope&) = delete;
    const std::string& Token() const { return token_; }

private:
    std::string token_;
};

bool IsApproverAction(const std::string& action) {
    return action == "Agree" || action == "Disagree" || action == "Reject";
}

// The words the flow's history gives an approver's step.
std::string StepWords(const std::string& action) {
    if (action == "Agree") return "同意";
    if (action == "Disagree") return "不同意";
    if (action == "Reject") return "退回";
    // KeepTasks returns early for other actions, so only UndoApproval gets this far.
    return "撤销审批";
}

}  // namespace

// approver_ is filled from session_, not from the parameter, which has been moved from by then;
// this relies on session_ being declared before approver_.
WorkflowEngineDriver::WorkflowEngineDriver(SessionConfig session, CallLog& log, CallbackFactory create)
    : session_(std::move(session)), log_(log), create_(std::move(create)),
      approver_{session_.userId, session_.userName, session_.businessDate} {}

EngineOutcome WorkflowEngineDriver::Submit(long long voucherId, std::optional<std::string> hxts) {
    return Run("Submit", voucherId, hxts, {});
}
EngineOutcome WorkflowEngineDriver::Withdraw(long long voucherId, std::optional<std::string> hxts) {
    return Run("Withdraw", voucherId, hxts, {});
}
EngineOutcome WorkflowEngineDriver::Agree(long long voucherId, std::optional<std::string> hxts) {
    return Run("Agree", voucherId, hxts, {});
}
EngineOutcome WorkflowEngineDriver::Disagree(long long voucherId, std::optional<std::string> hxts) {
    return Run("Disagree", voucherId, hxts, {});
}
EngineOutcome WorkflowEngineDriver::Reject(long long voucherId, std::optional<std::string> hxts) {
    return Run("Reject", voucherId, hxts, {});
}
EngineOutcome WorkflowEngineDriver::UndoApproval(long long voucherId, std::optional<std::string> hxts,
                                                 const std::string& errMsg) {
    return Run("UndoApproval", voucherId, hxts, errMsg);
}
// The text is not checked: Submit, Withdraw and UndoApproval take the same branches as their own
// methods, and any other text goes to DoAudition.
EngineOutcome WorkflowEngineDriver::Audit(long long voucherId, const std::string& action,
                                          std::optional<std::string> hxts) {
    return Run(action, voucherId, hxts, {});
}

WorkflowEngineDriver::Voucher WorkflowEngineDriver::Read(Connection& conn, long long voucherId,
                                                         const std::optional<std::string>& hxts) {
    Voucher v;
    v.id = std::to_string(voucherId);
    Recordset rs = conn.Query(
        "select CAST(hxts AS VARCHAR(20)) as hxts, vouchercode, iswfcontrolled from QV_AppVouchView"
        " where voucherid = ?",
        {voucherId});
    // Without a row the stamp and code stay empty and wfControlled stays false; Run calls the
    // callback all the same.
    if (!rs.Eof()) {
        v.hxts = rs.Text("hxts");
        v.code = rs.Text("vouchercode");
        v.wfControlled = rs.Text("iswfcontrolled") == "1";
    }
    // A given stamp replaces only hxts, so a caller can pass an outdated one while the code and
    // the control flag still come from the row.
    if (hxts) v.hxts = *hxts;
    return v;
}

// Writes through the connection of the running transaction, so that the step and the task states
// stand or fall with the callback's own changes. Submit, Withdraw and unknown action texts return
// before any write.
void WorkflowEngineDriver::KeepTasks(Connection& conn, const std::string& action, const std::string& voucherId) {
    std::string state;
    if (IsApproverAction(action)) state = std::to_string(workflow_column::kTaskDone);
    else if (action == "UndoApproval") state = std::to_string(workflow_column::kTaskOpen);
    else return;
    // The tasks are those of the flow the plan was submitted under, whatever the year now.
    const std::string year = FlowYear(conn, session_.accountId, voucherId, kPlanType, session_.year);
    RecordAuditStep(conn, {session_.accountId, year, voucherId, kPlanType},
                    {approver_.userId, approver_.userName, StepWords(action), approver_.businessDate});
    // The update covers the voucher's tasks whatever their present state. The state is one of two
    // constants chosen above, so it can be joined into the text; the other values go in as
    // parameters.
    conn.Execute(
        "update q9workflow.table_task set ctk_state = " + state +
            " where caccountid = ? and taskyear = ? and trim(cvoucherid) = ? and trim(cVoucherType) = ?",
        {session_.accountId, year, voucherId, std::string(kPlanType)});
}

EngineOutcome WorkflowEngineDriver::Run(const std::string& action, long long voucherId,
                                        const std::optional<std::string>& hxts, const std::string& errMsgIn) {
    EngineOutcome out;
    out.action = action;
    LocalLongTransaction lt(log_);
    lt.Start(session_.connectionText);
    lt.BeginTransaction();
    Connection& conn = lt.RequestConnection();
    Voucher v = Read(conn, voucherId, hxts);
    // Declared after lt and before the callbacks, so that on leaving, even by an exception, the
    // callback object goes first, then the token, then the transaction object.
    TokenScope token(ContextUser{approver_.userId, approver_.userName, session_.accountId, session_.year,
                                 approver_.businessDate});
    LoginContext ctx{"WT", "", token.Token()};
    std::unique_ptr<WorkflowCallbacks> callbacks = create_();

    if (action == "Submit" || action == "Withdraw") {
        // The callbacks may write to their arguments, so they get copies; v.id stays intact for
        // KeepTasks and the log.
        std::string biz = kPlanType, event = std::string(kPlanType) + ".Submit", id = v.id, type = kPlanType;
        std::string stamp = v.hxts, code = v.code, context, billType;
        bool controlled = v.wfControlled;
        out.result = action == "Submit"
                         ? callbacks->DoSubmit(biz, event, id, type, context, ctx, stamp, controlled, out.strErr,
                                               nullptr, billType)
                         : callbacks->UndoSubmit(biz, event, id, type, ctx, stamp, controlled, out.strErr, code,
                                                 nullptr);
        // Taken after the call, so the outcome shows the type as the callback left it.
        out.voucherType = type;
    } else {
        KeyDataXml key;
        key.SetItem("VoucherId", v.id);
        key.SetItem("VoucherType", kPlanType);
        key.SetItem("Hxts", v.hxts);
        AuditActionXml act;
        // UndoApproval sends an action text without an Action item; the other actions name
        // themselves in it.
        if (action != "UndoApproval") act.SetItem("Action", action);
        BizDataXml biz;
        // The callback works directly on the outcome's keyData, bizData and errMsg, so its changes
        // reach the caller. Changes to actionText are dropped.
        out.keyData = key.Text();
        std::string actionText = act.Text();
        out.bizData = biz.Text();
        out.errMsg = errMsgIn;
        out.result = action == "UndoApproval"
                         ? callbacks->UndoAudition(out.keyData, actionText, out.bizData, ctx, out.errMsg)
                         : callbacks->DoAudition(out.keyData, actionText, out.bizData, ctx, out.errMsg);
    }
    // The transaction is the engine's: a callback that ended it has broken the engine's contract.
    if (!conn.InTransaction()) throw Error(-1, "工作流回调结束了引擎的事务");
    // KeepTasks must run before Commit to belong to the same transaction. An Agree that returns
    // true adds the step "同意" and sets the tasks to kTaskDone; one that returns false does
    // neither.
    if (out.result) {
        KeepTasks(conn, action, v.id);
        lt.Commit();
    } else {
        lt.Rollback();
    }
    lt.Finish();
    // Reached on true and false alike; a call left by an exception gets neither this entry nor an
    // outcome.
    log_.Append(kComponent, action, {v.id}, out.result ? "true" : "false");
    outcomes_.push_back(out);
    return out;
}

}  // namespace suite
