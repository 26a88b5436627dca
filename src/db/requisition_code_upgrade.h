// Purchase requisitions that share a code. Before the purchasing window and the balance's
// generation took one counter, each could give a code the other had given, and deleting one of the
// two then released the other's plan lines. An account that holds such requisitions keeps the
// code on the first made (the smallest key) and gives every later one the next free code of the
// counter, with everything that names the requisition by its code: the plan lines, contract lines
// and generation log rows made from its lines. Rows that name it by key stay as they are. The
// counter is first set past every code a stored requisition bears that the counter could have
// given, since the window coded its requisitions apart from it.
#pragma once

#include <string>
#include <vector>

#include "suite/db/database.h"

namespace db {

// Inside the caller's transaction. One sentence per requisition renumbered, naming both codes.
std::vector<std::string> RenumberSharedRequisitionCodes(suite::Connection& conn);

}  // namespace db
