// The balance's windows, registered under their keys.
#pragma once

#include "entry/module_form.h"

namespace balance {

void RegisterWindows(entry::WindowRegistry& registry);

}  // namespace balance
