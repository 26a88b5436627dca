// The console's `menu` without an id: the module's menu map with what this user may open.
#pragma once

#include <ostream>
#include <string>

#include "app/station.h"

namespace app {

void ListMenus(Station& station, std::ostream& out);

// The id the portal's menu gives for a typed one: the module's own spelling of it in any letter
// case; any other id as typed, after a notice that the dispatcher sends it to the issuing
// reference window.
std::string MenuIdToClick(Station& station, const std::string& typed);

}  // namespace app
