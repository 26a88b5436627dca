// Checks of stored rows for scripts: what a plan line holds after each step of the road.
#pragma once

#include <string>

#include "app/station.h"

namespace app {

// The column of the plan's line number `line` (in line order, from 1) must read `want` ("" for
// NULL). Throws suite::Error naming what was found otherwise, or for an unknown plan, line or
// column.
void ExpectPlanLine(Station& station, const std::string& planCode, const std::string& line,
                    const std::string& column, const std::string& want);

}  // namespace app
