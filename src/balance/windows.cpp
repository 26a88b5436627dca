#include "balance/windows.h"

namespace balance {

void RegisterWindows(entry::WindowRegistry& registry) {
    registry.Register("frmmatter_key", true, [](entry::ModuleState& m) { return std::make_shared<FrmMatter>(m); });
}

}  // namespace balance
