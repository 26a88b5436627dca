// The account's decimal places (the suite's options "AA" 19, 20, 42 and 43) from the console, so
// that a department sets them without writing the options table itself.
#pragma once

#include <string>
#include <vector>

#include "app/station.h"

namespace app {

// Without arguments tells the four decimal places; with a kind (数量, 单价, 件数, 换算率, or the
// option's id) and a number of places from 0 to 6 sets that one. The administrator's alone; what
// it cannot take is refused with the reason, and nothing changes.
void AccountDecimals(Station& station, const std::vector<std::string>& args);

}  // namespace app
