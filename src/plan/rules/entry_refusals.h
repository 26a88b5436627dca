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

}  // namespace plan
