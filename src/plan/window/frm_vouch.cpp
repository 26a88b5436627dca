#include "plan/window/frm_vouch.h"

namespace plan {

void RegisterWindows(entry::WindowRegistry& registry) {
    registry.Register("frmvouch_key", false, [](entry::ModuleState& m) { return std::make_shared<FrmVouch>(m); });
}

}  // namespace plan
