// Every window of the module, registered under its key for the dispatcher.
#pragma once

#include <memory>

#include "entry/module_form.h"

namespace app {

std::shared_ptr<entry::WindowRegistry> ModuleWindows();

}  // namespace app
