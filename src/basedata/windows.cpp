#include "basedata/windows.h"

namespace basedata {

void RegisterWindows(entry::WindowRegistry& registry) {
    registry.Register("frmSet_key", true, [](entry::ModuleState& m) { return std::make_shared<FrmSet>(m); });
    registry.Register("frmQuery_key", true, [](entry::ModuleState& m) { return std::make_shared<FrmQuery>(m); });
    registry.Register("FrmInvF_key", true, [](entry::ModuleState& m) { return std::make_shared<FrmInvF>(m); });
    registry.Register("Frminventorylist_key", true,
                      [](entry::ModuleState& m) { return std::make_shared<Frminventorylist>(m); });
    registry.Register("FrmWhDepList_key", true,
                      [](entry::ModuleState& m) { return std::make_shared<FrmWhDepList>(m); });
}

}  // namespace basedata
