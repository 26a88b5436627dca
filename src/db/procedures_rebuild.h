// The rebuild of the plan lines' requested and issued quantities from the stock documents that
// name them (line item cdefine30 holds the plan line's autoid).
#pragma once

#include "suite/db/database.h"

namespace db {

// For every plan line: fkoutquantity and fkoutnum become the sums of the material requisition
// lines that name it, foutquantity and foutnum the sums of the material outbound lines (stock
// documents of type "11") that name it, doutdate the latest date of those outbound documents;
// NULL where no document line names it. Runs on the caller's connection, inside whatever
// transaction the caller holds there.
void qv_CalcMaterRdrecord(suite::Connection& conn);

}  // namespace db
