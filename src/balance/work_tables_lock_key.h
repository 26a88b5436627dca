// The key a server transaction locks while it rewrites a user's balance work tables (qv_matter,
// qv_Tempin, qv_Tempout): two balances of one user follow one another, other users' go on.
#pragma once

#include <string>

namespace balance {

std::string WorkTablesLockKey(const std::string& userId);

}  // namespace balance
