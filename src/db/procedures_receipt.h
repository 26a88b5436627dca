// The receipt procedure of the module's database package: what one purchase receipt line adds to
// the occupied on-hand quantity of the plan lines it was bought for. It runs on the caller's
// connection, inside the caller's transaction.
#pragma once

#include <string>

#include "suite/db/database.h"

namespace db {

// direction 1: follows the receipt line (rdrecords.iposid) to its order line and requisition line
// (zpurpotail.iappids = pu_appvouchs.AutoID) and gives the open plan lines of that requisition
// line and item, in autoid order, as much of `quantity` as each still lacks (approved less issued
// less already occupied) in iusecurrent; with whMode 1 also in its detail row for the receiving
// warehouse. Each allotment is logged in qv_receiptoccupy.
// direction 0: takes back exactly what is logged for the receipt line, and the log with it;
// `quantity` is not needed for that. Any other direction throws suite::Error.
void P_WD_XJ_UpdateMater(suite::Connection& conn, const std::string& cinvcode, int direction,
                         const suite::Decimal& quantity, long long receiptLineId, const std::string& cwhcode,
                         int whMode);

}  // namespace db
