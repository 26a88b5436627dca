/*
 * Makes the balance window available under its key, building a FrmMatter on the module state
 * passed in.
 */
#include "balance/windows.h"

#include "balance/frm_matter.h"

namespace balance {

void RegisterWindows(entry::WindowRegistry& registry) {
    registry.Register(kBalanceWindowKey, true, [](entry::ModuleState& m) { return std::make_shared<FrmMatter>(m); });
}

}  // namespace balance
