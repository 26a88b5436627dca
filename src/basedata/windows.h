// The windows of the options and base data, registered under their keys.
#pragma once

#include "entry/module_form.h"

namespace basedata {

void RegisterWindows(entry::WindowRegistry& registry);

}  // namespace basedata
