/*
 * Hands the registry two factories; each builds a new shared object around the module state it is
 * called with.
 */
#include "issue/windows.h"

#include "issue/issue_callbacks.h"

namespace issue {

void RegisterWindows(entry::WindowRegistry& registry) {
    registry.Register("frmmakevouch_key", true,
                      [](entry::ModuleState& m) { return std::make_shared<FrmMakeVouch>(m); });
    registry.RegisterVoucherCallbacks([](entry::ModuleState& m) { return std::make_shared<IssueCallbacks>(m); });
}

}  // namespace issue
