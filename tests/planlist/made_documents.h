// The documents made from plan line 11 (plan P001, item 0101001, requisition QG001 line 501):
// a requisition, a contract, an order, an arrival and a receipt on that order line, a material
// requisition and two outbound documents, one made from the material requisition and one that
// names only the plan line; and an arrival of another order whose code and line joined read as
// those of the tracked order line.
#pragma once

#include "suite/db/database.h"

namespace planlisttest {

void StoreMadeDocuments(suite::Connection& db);

}  // namespace planlisttest
