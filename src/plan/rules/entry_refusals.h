// Why a typed requirement type or item cannot stand in a plan: the look-ups of the entry rules
// find only what may be used, these say what was wrong with what they did not find.
#pragma once

#include <string>

#include "suite/db/database.h"

namespace plan {

// Empty when the type, by code or name, exists and is in use (or nothing was typed).
std::string RequirementTypeRefusal(suite::Connection& conn, const std::string& text);

// Why no purchasable item in use at `date` has this code or name.
std::string ItemRefusal(suite::Connection& conn, const std::string& text, const std::string& date);

// Why a line's unit cost ("pcost" or "tcost") is not typed: the costs are the item's, and each
// amount is its quantity times its cost, so that the amount a quota holds is the one the item's
// cost gives and the line's cost, quantity and amount agree wherever they are shown.
std::string CostCellRefusal(const std::string& key);

}  // namespace plan
