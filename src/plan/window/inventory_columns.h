// Field names that come from settings reach SQL only once they are found among a table's columns.
#pragma once

#include <string>

#include "suite/db/database.h"

namespace plan {

bool IsInventoryColumn(suite::Connection& conn, const std::string& field);

}  // namespace plan
