// What a stock or purchasing document shows for the keys it stores where a person expects names:
// the plan line it was made from by its number within the plan (the plan's code stands beside it),
// a receipt line's order line by its number within the order (the header names the order), the
// executing department and person of a requisition line by code and name.
#pragma once

#include <string>

#include "suite/db/database.h"

namespace suite {

// The shown text of a stored value; empty: shown as stored. `orderLines`: the lines are a purchase
// order's, whose line (订单行) is shown as the number a receipt line types for it.
std::string ShownHostValue(Connection& conn, int section, const std::string& key, const std::string& stored,
                           bool orderLines = false);

}  // namespace suite
