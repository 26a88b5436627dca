// The console's `keys`: the current voucher's header and line items with caption, key and whether
// they can be typed now (and why not).
#pragma once

#include <string>

#include "suite/controls/voucher_control.h"

namespace app {

std::string ItemKeysText(const suite::VoucherControl& voucher);

}  // namespace app
