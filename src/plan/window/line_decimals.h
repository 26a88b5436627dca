// The decimals the plan's lines show their numbers with, from the account's options: the plan
// grid and the import grid show a quantity alike.
#pragma once

#include <map>
#include <string>

#include "entry/session.h"

namespace plan {

// Line key -> decimals: quantities, pieces, the rate, unit costs and amounts.
std::map<std::string, int> PlanLineDecimals(entry::Session& session);

}  // namespace plan
