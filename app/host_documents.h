// The stock and purchasing modules' documents as the console opens them, as those modules' menus
// would: a new or a stored material requisition, material outbound document, purchase receipt,
// purchase requisition or purchase order, each a tab of the portal with the module's callbacks and plug-ins.
#pragma once

#include <string>

#include "app/station.h"

namespace app {

// KIND is "requisition" (card 0413), "outbound" (0412), "receipt" (24) or "purchase" (27), or the
// card itself; without a code the window opens empty, otherwise on the stored document with that
// code. "order" opens a stored purchase order by its code, only to be read. A user without the kind's right to open it is told so and nothing opens.
// Throws suite::Error for an unknown kind or code.
void OpenHostDocument(Station& station, const std::string& kind, const std::string& code);

}  // namespace app
