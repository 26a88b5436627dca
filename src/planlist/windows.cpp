#include "planlist/windows.h"

namespace planlist {

void RegisterWindows(entry::WindowRegistry& registry) {
    registry.Register("frmvouchlist_key", true,
                      [](entry::ModuleState& m) { return std::make_shared<FrmVouchList>(m); });
    registry.Register("FrmTrack_key", true, [](entry::ModuleState& m) { return std::make_shared<FrmTrack>(m); });
}

}  // namespace planlist
