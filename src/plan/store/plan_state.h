// A plan's state as its stored flags say it, as the shown voucher holds it, and in words. Which
// change each state allows is plan_changes.h.
#pragma once

#include <optional>
#include <string>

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

// The plan with this id as stored, read on `conn` (inside the caller's transaction); nullopt
// when there is no such plan.
std::optional<PlanState> ReadPlanState(suite::Connection& conn, const suite::Param& id);

// The shown plan's state as the control holds it (requisitions of the stock module named only by
// their write-back on the lines).
PlanState StateOfShown(const suite::VoucherControl& ctl);

// The plan's state in words, the furthest it has come ("已关闭", "已审核", "审批中" …).
std::string StateWords(const PlanState& state);
// The workflow's part alone, as the plan list's 审批状态 shows it, from the stored column values.
std::string FlowWords(const std::string& iverifystate, const std::string& ireturncount);
// The same words as a statement's expression over the two columns, for lists read by statement.
std::string FlowWordsSql(const std::string& iverifystate, const std::string& ireturncount);

}  // namespace plan
