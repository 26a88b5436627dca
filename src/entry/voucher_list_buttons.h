// The toolbar the two voucher lists (the plan list and the quota list) share.
#pragma once

#include <vector>

#include "entry/toolbar_window.h"

namespace entry {

// Print to exit, then batch verify and unverify, in the lists' order. `full` (the plan list)
// shows every button with the tip of its key; otherwise (the quota list) only the filter keeps
// its tip, and the filter set-up, the marks and exit are hidden.
std::vector<ListButton> VoucherListButtons(bool full);

}  // namespace entry
