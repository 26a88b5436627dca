// The keys the plan's transactions lock on a server account (suite::Connection::LockKeys), each
// for one invariant that stations saving at the same time must keep (src/suite/README.md).
// A transaction locks its plan's key before any quota key, so that two never wait for each other.
#pragma once

#include <string>

namespace plan {

// Everything a transaction reads of one stored plan before it changes it (versions, state,
// department) stays as read until it ends.
std::string PlanLockKey(long long id);

// What remains of a department's quota of one indicator in one month is held against one plan
// at a time.
std::string QuotaLockKey(const std::string& depCode, const std::string& indicatorCode, const std::string& year,
                         const std::string& period);

}  // namespace plan
