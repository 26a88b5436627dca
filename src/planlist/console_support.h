// The console's words shared by the windows of the plan list and of tracking: paging, beside
// the actions every window takes (entry/console_actions.h).
#pragma once

#include <string>
#include <vector>

#include "entry/console_actions.h"
#include "suite/controls/forms.h"
#include "suite/controls/list_control.h"
#include "suite/controls/list_pager.h"
#include "suite/host/portal_toolbar.h"

namespace planlist {

// "click page first|previous|next|last|N" on a paging bar; suite::Error for another word or a
// page the bar cannot show.
void ClickPage(suite::PagedivCtl& bar, const suite::FormAction& action);

}  // namespace planlist
