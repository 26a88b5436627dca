/*
 * Blanks and tabs around the name go as well as its case: " Inventory" and "inventory" both give
 * "table inventory".
 */
#include "suite/db/table_lock_key.h"

#include "suite/base/text.h"

namespace suite {

std::string TableLockKey(const std::string& table) { return "table " + Lower(Trim(table, " \t")); }

}  // namespace suite
