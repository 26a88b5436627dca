// The shared workflow procedures of the plan voucher: the voucher descriptor through which every
// workflow procedure finds the plan's table, key and code column, the submission and withdrawal
// that both the plan window and the engine's callbacks run, and their small helpers.
//
// Every statement runs on the connection of the running long transaction, never on the shared
// connection, and none of them commits or rolls back: whoever began the long transaction does.
// The descriptor names the view QV_AppVouchView; reads go through it, updates go to the plan
// header itself (an update through the view would report no row).
#pragma once

#include <memory>
#include <string>

#include "entry/session.h"
#include "suite/db/database.h"
#include "suite/services/login_context.h"
#include "suite/services/long_transaction.h"
#include "suite/services/workflow_services.h"

namespace plan {

inline constexpr const char* kMsgRowChanged = "Q9.SA.MBSASERVER.clsvouchsave.00542";
inline constexpr const char* kMsgNotUpdated = "Q9.SA.xsglsql_2.saworkflowsrv.010";
inline constexpr const char* kMsgFinallyApproved = "Q9.SA.xsglsql_2.saworkflowsrv.018";
inline constexpr const char* kMsgPlanClosed = "Q9.SA.xsglsql_2.saworkflowsrv.019";

// The descriptor text of a voucher type: for "7201" the plan's, for any other " </Data>".
std::string GetWfVoucherInfo(const std::string& voucherType);

// The descriptor's attributes, with the table that takes the updates and its key column.
struct WfVoucherInfo {
    std::string maintbl, mainkey, mainview, vouchtype, ccode;
    std::string basetbl, basekey;
};
// Throws suite::Error when the type has no descriptor.
WfVoucherInfo ReadWfVoucherInfo(const std::string& voucherType);

// The suite's workflow components of the module, made from the session's services when the
// program set none; throws suite::Error when there is neither.
suite::WorkflowServices& WorkflowServicesOf(entry::Session& session);
// The text of a keyed message (made on first use).
std::string WfMessage(entry::Session& session, const std::string& id);

// The trace of the workflow procedures; a trace that fails is dropped.
void WriteTrace(entry::Session& session, const std::string& text);
// A new long-transaction service, or none when it cannot be created.
std::unique_ptr<suite::LongTransaction> CreateLtmService(entry::Session& session);
// Empty when the type is not "7201" or the plan is open; the text of the closed-plan message
// when the plan is closed or missing.
std::string CheckPlanOpen(entry::Session& session, const std::string& voucherId, const std::string& voucherType,
                          suite::Connection& conn);

// Submission of a plan from the window: a returned plan (ireturncount not 0) is resubmitted and
// its count lowered by one; otherwise the plan is marked submitted under workflow control
// (iverifystate 1, iswfcontrolled 1) and handed to the flow, and reset to 0/0 when no flow takes
// it. False with the reason in strErr.
bool WorkflowSubmit(entry::Session& session, const std::string& bizObjectID, const std::string& eventID,
                    const std::string& VoucherId, suite::LoginContext& callerCtx, const std::string& m_hxts,
                    std::string& strErr);
// Withdrawal: refused for a plan finally approved under workflow control; otherwise the flow
// takes the submission back and the plan goes to iverifystate 0 with no returns pending.
bool WorkflowUndoSubmit(entry::Session& session, const std::string& bizObjectID, const std::string& eventID,
                        const std::string& VoucherId, const std::string& VoucherType, suite::LoginContext& callerCtx,
                        const std::string& m_hxts, std::string& strErr, const std::string& cVoucherCode);

namespace workflow_detail {
// The submission both the window and the engine run, on the plan that the descriptor of
// `voucherType` names. The engine's own submission marks only iverifystate (the engine keeps
// iswfcontrolled) and traces every outcome.
bool SubmitPlan(entry::Session& session, const std::string& bizObjectID, const std::string& eventID,
                const std::string& VoucherId, const std::string& voucherType, suite::LoginContext& callerCtx,
                const std::string& m_hxts, std::string& strErr, bool fromWindow);
// The plan's version text as it stands now on `conn` (empty when the row is gone).
std::string CurrentStamp(suite::Connection& conn, const WfVoucherInfo& info, const suite::Param& key);
}  // namespace workflow_detail

}  // namespace plan
