// Keeps the module's plug-in menu entry in the stock module's voucher-menu file. Every failure
// is absorbed: registration never fails the caller.
#pragma once

#include "entry/module_state.h"

namespace entry {

void RegisterMakeVouchMenu(ModuleState& m);

}  // namespace entry
