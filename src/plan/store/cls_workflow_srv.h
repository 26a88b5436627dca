// The class through which the suite's workflow engine drives a plan (card "7201") through its
// approval: submission and withdrawal, an approver's agreement, disagreement or return, and the
// undoing of an approval.
//
// The engine calls every member inside its own long transaction; every statement runs on that
// transaction's connection, and nothing here begins, commits or rolls back: the engine does.
// Only the plan's workflow columns change (iverifystate, iswfcontrolled, ireturncount, chandler,
// dveridate). No error leaves a member: each answers with its flag and an error text (strErr, or
// errMsg and the business-data item errmsg). The class keeps nothing between calls.
#pragma once

#include <memory>
#include <string>

#include "entry/session.h"
#include "suite/db/database.h"
#include "suite/services/login.h"
#include "suite/services/workflow_engine.h"
#include "suite/services/workflow_texts.h"

namespace plan {

class clsWorkFlowSrv : public suite::WorkflowCallbacks {
public:
    // The module-wide state of the component the engine loaded (its message texts and workflow
    // components).
    explicit clsWorkFlowSrv(entry::Session& session) : session_(session) {}

    // Works on card "7201" whatever type is handed in, and hands "7201" back in VoucherType.
    bool DoSubmit(std::string& bizObjectID, std::string& eventID, std::string& VoucherId, std::string& VoucherType,
                  std::string& context, suite::LoginContext& callerCtx, std::string& m_hxts, bool& isWfcontrolled,
                  std::string& strErr, suite::Login* Login, std::string& cbilltype) override;
    bool UndoSubmit(std::string& bizObjectID, std::string& eventID, std::string& VoucherId, std::string& VoucherType,
                    suite::LoginContext& callerCtx, std::string& m_hxts, bool& isWfcontrolled, std::string& strErr,
                    std::string& cVoucherCode, suite::Login* Login) override;
    // Action "Agree", "Disagree" or "Reject" (exactly); any other action changes nothing and
    // answers true. keyData comes back with the plan's new version in Hxts.
    bool DoAudition(std::string& keyData, std::string& auditAction, std::string& bizData,
                    suite::LoginContext& calledCtx, std::string& errMsg) override;
    // Puts an approved or disapproved plan back to submitted; the version handed in is not tested.
    bool UndoAudition(std::string& keyData, std::string& auditAction, std::string& bizData,
                      suite::LoginContext& calledCtx, std::string& errMsg) override;
    // Business exceptions are not handled here: always false, nothing written.
    bool HandleBizException(std::string& keyData, std::string& auditAction, std::string& handleResult,
                            std::string& bizData, suite::LoginContext& calledCtx, std::string& errMsg) override;

private:
    // The approver's actions, given the plan id as digits and the version text of keyData (empty:
    // not tested). Each reports a failure in the bizData item errmsg and answers false.
    bool VerifyVoucherAgree(suite::Login& login, suite::Connection& conn, const std::string& voucherType,
                            const std::string& voucherId, suite::BizDataXml& bizData, std::string& hxts,
                            suite::KeyDataXml& keyData);
    bool VerifyVoucherDisagree(suite::Login& login, suite::Connection& conn, const std::string& voucherType,
                               const std::string& voucherId, suite::BizDataXml& bizData, const std::string& hxts);
    bool VerifyVoucherReject(suite::Login& login, suite::Connection& conn, const std::string& voucherType,
                             const std::string& voucherId, suite::BizDataXml& bizData, const std::string& hxts);

    // A login of sub-system "WT" built from the engine's context; nullptr-free, but it knows no
    // user when the context's token is unknown (`known` false).
    std::unique_ptr<suite::Login> BuildLogin(const suite::LoginContext& calledCtx, bool& known);

    entry::Session& session_;
};

}  // namespace plan
