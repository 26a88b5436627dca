// The workflow's audit service proxy, through which a voucher is submitted, resubmitted after a
// return, and withdrawn. A false answer is a refusal with its reason in strErr.
//
// The in-process service answers from a script (accept, accept as not under workflow control,
// refuse with a reason) and otherwise by the released flows: a voucher runs under workflow
// control when a flow is released (status 0) for its business object in the session's account
// and year. Its own bookkeeping (the active flow and the approvers' tasks) is written on the
// running long transaction's connection only, so that it stands or falls with the caller's
// transaction; without a running long transaction it throws suite::Error.
#pragma once

#include <deque>
#include <optional>
#include <string>

#include "suite/services/login_context.h"
#include "suite/base/session.h"

namespace suite {

class AuditService {
public:
    virtual ~AuditService() = default;
    virtual bool SubmitApplicationMessage_2(const std::string& bizObjectID, const std::string& eventID,
                                            const std::string& VoucherId, LoginContext& callerCtx,
                                            bool& underWorkflow, std::string& strErr) = 0;
    virtual bool SubmitRejectedMessage(const std::string& bizObjectID, const std::string& eventID,
                                       const std::string& VoucherId, const std::string& VoucherType,
                                       const std::string& voucherCode, LoginContext& callerCtx, std::string& strErr) = 0;
    virtual bool RevokeAudition(const std::string& bizObjectID, const std::string& eventID, const std::string& VoucherId,
                                const std::string& VoucherType, const std::string& cVoucherCode,
                                const std::string& reserved, LoginContext& callerCtx, std::string& strErr) = 0;
};

// One scripted answer; answers are taken in order, one per call, whichever member is called.
struct AuditAnswer {
    bool accept = true;
    std::optional<bool> underWorkflow;  // accepted submissions: nullopt = as the released flows say
    std::string reason;                 // refusals
};

struct AuditScript {
    std::deque<AuditAnswer> answers;
    void Accept(std::optional<bool> underWorkflow = std::nullopt) { answers.push_back({true, underWorkflow, {}}); }
    void Refuse(const std::string& reason) { answers.push_back({false, std::nullopt, reason}); }
};

class LocalAuditService : public AuditService {
public:
    // The script is shared with whoever made the service (may be null: no script).
    LocalAuditService(const SessionConfig& session, CallLog& log, AuditScript* script)
        : session_(session), log_(log), script_(script) {}

    bool SubmitApplicationMessage_2(const std::string& bizObjectID, const std::string& eventID,
                                    const std::string& VoucherId, LoginContext& callerCtx, bool& underWorkflow,
                                    std::string& strErr) override;
    bool SubmitRejectedMessage(const std::string& bizObjectID, const std::string& eventID, const std::string& VoucherId,
                               const std::string& VoucherType, const std::string& voucherCode, LoginContext& callerCtx,
                               std::string& strErr) override;
    bool RevokeAudition(const std::string& bizObjectID, const std::string& eventID, const std::string& VoucherId,
                        const std::string& VoucherType, const std::string& cVoucherCode, const std::string& reserved,
                        LoginContext& callerCtx, std::string& strErr) override;

private:
    AuditAnswer NextAnswer();

    SessionConfig session_;
    CallLog& log_;
    AuditScript* script_;
};

}  // namespace suite
