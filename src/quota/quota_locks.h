// What a quota voucher's transactions lock on a server account (suite::Connection::LockKeys):
// the quota keys of its lines, which the plans held against them take as well, so that a quota
// verified, unverified, changed or deleted and a plan checked against it follow one another; and
// the tables whose keys a save gives as the largest plus one. Quota keys come first, in one call.
#pragma once

#include <string>
#include <vector>

#include "suite/db/database.h"

namespace quota {

// The quota keys of the stored lines of these quotas; none on a file account, whose single writer
// holds everything already, so that it reads nothing for locks it does not take.
std::vector<std::string> StoredQuotaKeys(suite::Connection& conn, const std::vector<long long>& ids);

// Locks `quotaKeys`, then, when `saving`, the quota tables and the designated departments a save
// writes and reads.
void LockQuotaKeys(suite::Connection& conn, std::vector<std::string> quotaKeys, bool saving = false);

// The designated departments (qv_depsign), which a quota line must name.
std::string DepartmentSignLockKey();

}  // namespace quota
