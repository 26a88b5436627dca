/*
 * Hands the registry a key, a flag and a factory for each window; registering builds no form,
 * since one is made only when its factory runs.
 */
#include "quota/windows.h"

namespace quota {

void RegisterWindows(entry::WindowRegistry& registry) {
    registry.Register(kQuotaWindowKey, false, [](entry::ModuleState& m) { return std::make_shared<FrmInfor>(m); });
    registry.Register("FrmInforList_key", true,
                      [](entry::ModuleState& m) { return std::make_shared<FrmInforList>(m); });
    registry.Register("FrmDepSign_key", true, [](entry::ModuleState& m) { return std::make_shared<FrmDepSign>(m); });
}

}  // namespace quota
