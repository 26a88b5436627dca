#include "issue/windows.h"

namespace issue {

void RegisterWindows(entry::WindowRegistry& registry) {
    registry.Register("frmmakevouch_key", true,
                      [](entry::ModuleState& m) { return std::make_shared<FrmMakeVouch>(m); });
}

}  // namespace issue
