// The reason a write kept waiting past the busy timeout is refused with. Its last part is the
// engine's own words, which differ between the embedded engine and the server.
#pragma once

#include <string>

#include "suite/db/database.h"

namespace testsupport {

std::string BusyReason(const suite::Connection& db);

}  // namespace testsupport
