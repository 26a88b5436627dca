/*
 * Builds the registry of windows by letting each area of the module add its own; a new area needs
 * its call here.
 */
#include "app/module_windows.h"

#include "balance/windows.h"
#include "basedata/windows.h"
#include "issue/windows.h"
#include "plan/window/frm_vouch.h"
#include "planlist/windows.h"
#include "quota/windows.h"

namespace app {

// Each call returns a fresh registry owned by the caller.
std::shared_ptr<entry::WindowRegistry> ModuleWindows() {
    auto registry = std::make_shared<entry::WindowRegistry>();
    basedata::RegisterWindows(*registry);
    quota::RegisterWindows(*registry);
    plan::RegisterWindows(*registry);
    planlist::RegisterWindows(*registry);
    balance::RegisterWindows(*registry);
    issue::RegisterWindows(*registry);
    return registry;
}

}  // namespace app
