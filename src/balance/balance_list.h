// The balance list: the user's balance rows of qv_matter with one subtotal row per item directly
// below the item's rows (items by code, an item's rows by demand date, plan code and line).
#pragma once

#include <string>

#include "suite/db/database.h"
#include "suite/controls/list_control.h"

namespace balance {

// The user item columns of qv_matter (cdefine1..16, cfree1..10, cdefine22..37), each between
// `open` and `close`, joined by commas.
std::string UserItemColumns(const std::string& open, const std::string& close);

// The whole list in one statement: the subtotal rows made by a union and put in place by a sort.
// Parameters: the user, twice.
std::string BalanceListQuery();

// The parts a list is read in side by side on a file account: up to four, one for every two
// processors.
int BalanceListParts();

// Shows the list of `user` in `list`, the same rows in the same order as BalanceListQuery, read in
// up to `parts` parts side by side.
void ShowBalanceList(suite::Connection& conn, const std::string& user, suite::ListControl& list,
                     int parts = BalanceListParts());

}  // namespace balance
