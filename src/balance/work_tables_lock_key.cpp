#include "balance/work_tables_lock_key.h"

#include "entry/text.h"

namespace balance {

// User ids compare without case in the account, as its codes do.
std::string WorkTablesLockKey(const std::string& userId) { return "balance work tables " + entry::Lower(entry::Trim(userId)); }

}  // namespace balance
