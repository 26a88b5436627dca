// The module-wide state of one session on the large benchmark account, shared by the benchmarks.
#pragma once

#include "entry/module_state.h"

namespace bench {

entry::ModuleState& Session();

}  // namespace bench
