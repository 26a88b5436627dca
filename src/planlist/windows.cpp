/*
 * Ties each window key to a factory that builds a new window on the module state it is handed, so
 * registering by itself creates no window.
 */
#include "planlist/windows.h"

namespace planlist {

void RegisterWindows(entry::WindowRegistry& registry) {
    registry.Register(kPlanListKey, true, [](entry::ModuleState& m) { return std::make_shared<FrmVouchList>(m); });
    registry.Register(kTrackKey, true, [](entry::ModuleState& m) { return std::make_shared<FrmTrack>(m); });
    registry.Register(kFollowKey, true, [](entry::ModuleState& m) { return std::make_shared<FrmFollow>(m); });
    registry.Register(kFilterKey, true, [](entry::ModuleState& m) { return std::make_shared<FrmFilter>(m); });
}

}  // namespace planlist
