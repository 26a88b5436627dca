// The options the balance window keeps in the module's option cache: loaded at the start of every
// summary, so that the marks and the generation act on what the last load of the list read.
#pragma once

#include <string>

#include "entry/module_state.h"

namespace balance {

// An option's text read on a connection of its own; empty text when it cannot be read.
std::string GetAccValue(entry::ModuleState& m, const std::string& cid, const std::string& csysid);

// The flags 7233, 7201, 7205, 7218, 7219 and 7240 as "0" or "1" (a missing row raises
// suite::Error), and the texts 7207, 7217 and 7209 as stored (empty when unreadable).
void LoadBalanceOptions(entry::ModuleState& m);

}  // namespace balance
