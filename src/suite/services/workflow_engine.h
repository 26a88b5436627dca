// The workflow engine as the module meets it: the callbacks the module implements, and a driver
// that plays the engine. For each action the driver starts a long transaction on the account
// database, calls the module's callback synchronously inside it, commits on true and rolls back
// on false, and keeps the outcome with the texts the callback handed back.
//
// Besides the callback the driver keeps its own tasks: an approver's action closes the voucher's
// open tasks, undoing an approval opens them again (the audit service makes and removes them).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "suite/db/database.h"
#include "suite/services/login.h"
#include "suite/services/login_context.h"
#include "suite/base/session.h"

namespace suite {

// What the module's workflow class answers to. Every argument may be written; each returns true
// when done.
class WorkflowCallbacks {
public:
    virtual ~WorkflowCallbacks() = default;
    virtual bool DoSubmit(std::string& bizObjectID, std::string& eventID, std::string& VoucherId,
                          std::string& VoucherType, std::string& context, LoginContext& callerCtx, std::string& m_hxts,
                          bool& isWfcontrolled, std::string& strErr, Login* Login, std::string& cbilltype) = 0;
    virtual bool UndoSubmit(std::string& bizObjectID, std::string& eventID, std::string& VoucherId,
                            std::string& VoucherType, LoginContext& callerCtx, std::string& m_hxts,
                            bool& isWfcontrolled, std::string& strErr, std::string& cVoucherCode, Login* Login) = 0;
    virtual bool DoAudition(std::string& keyData, std::string& auditAction, std::string& bizData,
                            LoginContext& calledCtx, std::string& errMsg) = 0;
    virtual bool UndoAudition(std::string& keyData, std::string& auditAction, std::string& bizData,
                              LoginContext& calledCtx, std::string& errMsg) = 0;
    virtual bool HandleBizException(std::string& keyData, std::string& auditAction, std::string& handleResult,
                                    std::string& bizData, LoginContext& calledCtx, std::string& errMsg) = 0;
};

// One call of the engine and what came back.
struct EngineOutcome {
    std::string action;
    bool result = false;
    std::string keyData, bizData, errMsg;  // approver's actions
    std::string strErr, voucherType;       // submission and withdrawal
};

// The person acting in the engine; tokens are registered for them per call.
struct Approver {
    std::string userId;
    std::string userName;
    std::string businessDate;
};

class WorkflowEngineDriver {
public:
    using CallbackFactory = std::function<std::unique_ptr<WorkflowCallbacks>()>;

    // `session` gives the connection text, the account, the year and the default approver.
    WorkflowEngineDriver(SessionConfig session, CallLog& log, CallbackFactory create);

    void SetApprover(Approver approver) { approver_ = std::move(approver); }

    // The timestamp text is read from the voucher unless one is given.
    EngineOutcome Submit(long long voucherId, std::optional<std::string> hxts = std::nullopt);
    EngineOutcome Withdraw(long long voucherId, std::optional<std::string> hxts = std::nullopt);
    EngineOutcome Agree(long long voucherId, std::optional<std::string> hxts = std::nullopt);
    EngineOutcome Disagree(long long voucherId, std::optional<std::string> hxts = std::nullopt);
    EngineOutcome Reject(long long voucherId, std::optional<std::string> hxts = std::nullopt);
    // `errMsg` is what the engine hands in (an approval it could not undo itself).
    EngineOutcome UndoApproval(long long voucherId, std::optional<std::string> hxts = std::nullopt,
                               const std::string& errMsg = {});
    // An approver's action with any action text.
    EngineOutcome Audit(long long voucherId, const std::string& action, std::optional<std::string> hxts);

    const std::vector<EngineOutcome>& Outcomes() const { return outcomes_; }

private:
    struct Voucher {
        std::string id, hxts, code;
        bool wfControlled = false;
    };
    Voucher Read(Connection& conn, long long voucherId, const std::optional<std::string>& hxts);
    EngineOutcome Run(const std::string& action, long long voucherId, const std::optional<std::string>& hxts,
                      const std::string& errMsgIn);
    void KeepTasks(Connection& conn, const std::string& action, const std::string& voucherId);

    SessionConfig session_;
    CallLog& log_;
    CallbackFactory create_;
    Approver approver_;
    std::vector<EngineOutcome> outcomes_;
};

}  // namespace suite
