// The one table of which change each state of a plan allows. Every path that changes a plan (its
// window, the plan list, the workflow callbacks, the balance and the issuing callbacks) reads the
// state inside the transaction that makes the change and asks the table before it writes; a
// refusal names the state and nothing is written.
#pragma once

#include <optional>
#include <string>

#include "entry/session.h"
#include "entry/store_support.h"
#include "plan/store/plan_state.h"
#include "suite/db/database.h"

namespace plan {

// The changes a plan goes through.
enum class PlanChange {
    Edit, Delete, ApproveQuantities, Submit, Withdraw, Verify, Unverify, Agree, Disagree, Reject,
    UndoApproval, Close, Open, CloseLine, OpenLine, Balance, Issue,
    Restore  // a line's "needs no purchase" mark taken back for the next balance
};

// Why the state forbids the change, or nullopt when it allows it.
std::optional<std::string> RefusalOf(const PlanState& state, PlanChange change);

// The stored plan's refusal: "本单据已经不存在或被人修改过!" when it is gone.
std::optional<std::string> StoredRefusal(suite::Connection& conn, const suite::Param& id, PlanChange change);

// The stored plan's state asked inside the caller's transaction: a refusal rolls it back, is told
// to the user and gives false.
bool StatePermits(const entry::Session& session, suite::Connection& conn, const suite::Param& id, PlanChange change,
                  entry::Transaction& tx);

}  // namespace plan
