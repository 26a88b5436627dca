// Every stored row of an account's tables as one text, to show that a refused command wrote
// nothing.
#pragma once

#include <string>

#include "suite/db/database.h"

namespace testsupport {

// Each table of the account's own schema, by name, with its rows in a fixed order.
std::string TableSnapshot(suite::Connection& db);

}  // namespace testsupport
