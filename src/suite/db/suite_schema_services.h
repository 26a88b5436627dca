// Tables of the suite's services that the module's own statements never reach: numbering rules,
// users and data-rights grants, column layouts, general-filter definitions and the filters' last
// confirmed values. All live in the account database.
#pragma once

#include "suite/db/database.h"

namespace suite {

// Creates the tables (IF NOT EXISTS, so it may run on a database that has them).
void CreateServiceTables(Connection& conn);

}  // namespace suite
