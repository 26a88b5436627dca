// The keys the plan's transactions lock on a server account (suite::Connection::LockKeys), each
// for one invariant that stations writing at the same time must keep (src/suite/README.md).
// A transaction locks its plans' keys first, in one call, then quota keys, then any other key
// (tables, work tables), so that two never wait for each other.
#pragma once

#include <string>
#include <vector>

#include "entry/quota_lock_key.h"
#include "suite/db/database.h"

namespace plan {

// Everything a transaction reads of one stored plan before it changes it (versions, state,
// department, what its lines requested, issued or were given) stays as read until it ends.
std::string PlanLockKey(long long id);

// What remains of a department's quota of one indicator in one month is held against one plan
// at a time.
using entry::QuotaLockKey;

// Locks the keys of these plans, in one call.
void LockPlans(suite::Connection& conn, const std::vector<long long>& ids);
// The plans these plan lines belong to; none on a file account, whose single writer holds
// everything already, so that it reads nothing for locks it does not take.
std::vector<long long> PlansOfLines(suite::Connection& conn, const std::vector<long long>& autoids);

}  // namespace plan
