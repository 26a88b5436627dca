// A plan's state as its stored flags say it, and the one table of which change each state
// allows. Every path that changes a plan (its window, the plan list, the workflow callbacks, the
// balance and the issuing callbacks) reads the state inside the transaction that makes the change
// and asks the table before it writes; a refusal names the state and nothing is written.
#pragma once

#include <optional>
#include <string>

#include "entry/session.h"
#include "entry/store_support.h"
#include "suite/db/database.h"
#include "suite/controls/voucher_control.h"

namespace plan {

// The workflow's column iverifystate.
enum class FlowState { NotSubmitted, Submitted, Approved, Disapproved };

struct PlanState {
    std::string code;
    bool quantitiesApproved = false;  // cperf filled
    FlowState flow = FlowState::NotSubmitted;
    bool workflowControlled = false;  // iswfcontrolled 1
    int returns = 0;                  // returns to the maker not yet answered by a resubmission
    bool verified = false;            // chandler filled
    bool closed = false;              // ccloser filled
    bool balanced = false;            // a line turned into a requisition or marked as needing none
    bool requested = false;           // material requisitions made from it
    bool issued = false;              // material issued against it
    int lines = 0, closedLines = 0;

    // Back with its maker after a return, to be submitted again.
    bool Returned() const { return flow == FlowState::Submitted && returns > 0; }
    // Waiting for an approver.
    bool InApproval() const { return flow == FlowState::Submitted && returns == 0; }
};

// The changes a plan goes through.
enum class PlanChange {
    Edit, Delete, ApproveQuantities, Submit, Withdraw, Verify, Unverify, Agree, Disagree, Reject,
    UndoApproval, Close, Open, CloseLine, OpenLine, Balance, Issue,
    Restore  // a line's "needs no purchase" mark taken back for the next balance
};

// The plan with this id as stored, read on `conn` (inside the caller's transaction); nullopt
// when there is no such plan.
std::optional<PlanState> ReadPlanState(suite::Connection& conn, const suite::Param& id);

// The shown plan's state as the control holds it (requisitions of the stock module named only by
// their write-back on the lines).
PlanState StateOfShown(const suite::VoucherControl& ctl);

// Why the state forbids the change, or nullopt when it allows it.
std::optional<std::string> RefusalOf(const PlanState& state, PlanChange change);

// The stored plan's refusal: "本单据已经不存在或被人修改过!" when it is gone.
std::optional<std::string> StoredRefusal(suite::Connection& conn, const suite::Param& id, PlanChange change);

// The stored plan's state asked inside the caller's transaction: a refusal rolls it back, is told
// to the user and gives false.
bool StatePermits(const entry::Session& session, suite::Connection& conn, const suite::Param& id, PlanChange change,
                  entry::Transaction& tx);

// The plan's state in words, the furthest it has come ("已关闭", "已审核", "审批中" …).
std::string StateWords(const PlanState& state);
// The workflow's part alone, as the plan list's 审批状态 shows it, from the stored column values.
std::string FlowWords(const std::string& iverifystate, const std::string& ireturncount);
// The same words as a statement's expression over the two columns, for lists read by statement.
std::string FlowWordsSql(const std::string& iverifystate, const std::string& ireturncount);

}  // namespace plan
