// The options the balance window keeps in the module's option cache: loaded at the start of every
// summary, so that the marks and the generation act on what the last load of the list read.
#pragma once

#include <string>

#include "entry/module_state.h"

namespace balance {

// The flags 7233, 7201, 7205, 7218, 7219 and 7240 as "0" or "1", and the texts 7207, 7217 and
// 7209 as stored; a row the account lacks gives a new account's value.
void LoadBalanceOptions(entry::ModuleState& m);

}  // namespace balance
