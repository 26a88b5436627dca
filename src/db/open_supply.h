// The open supply per item that the balance summary joins: the requisitioned but not received
// quantity over the lines of open purchase requisitions (OpenSupplyPerItem).
#pragma once

#include <string>

#include "suite/database.h"

namespace db {

// Makes the open supply of the items `itemsQuery` selects ready on the connection and returns a
// select of it (cinvcode, iwrkquantity), valid until the next call on the connection. The
// embedded engine would group the several hundred thousand lines of a large account by sorting
// them on the item's text; the sums are made here in one pass instead, into the connection's
// temporary table qv_balance_supply, each as the engine's sum() makes it (whole numbers exactly,
// else in doubles). The server groups them as fast itself: there it is OpenSupplyPerItem.
std::string PrepareOpenSupply(suite::Connection& conn, const std::string& itemsQuery);

}  // namespace db
