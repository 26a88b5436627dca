/*
 * Ties each window key to a factory that builds the window for a given module state. The factories
 * capture nothing, so each call makes a new window, held by a shared pointer.
 */
#include "basedata/windows.h"

#include "basedata/frm_invdz.h"
#include "basedata/frm_invf.h"
#include "basedata/frm_query.h"
#include "basedata/frm_set.h"
#include "basedata/mapping_list.h"

namespace basedata {

// Keys are plain strings, so a mistyped one compiles all the same; take care to keep each
// spelling, mixed case included, when editing here.
void RegisterWindows(entry::WindowRegistry& registry) {
    registry.Register("frmSet_key", false, [](entry::ModuleState& m) { return std::make_shared<FrmSet>(m); });
    registry.Register("frmQuery_key", true, [](entry::ModuleState& m) { return std::make_shared<FrmQuery>(m); });
    registry.Register("FrmInvF_key", true, [](entry::ModuleState& m) { return std::make_shared<FrmInvF>(m); });
    registry.Register("Frminventorylist_key", true,
                      [](entry::ModuleState& m) { return std::make_shared<Frminventorylist>(m); });
    registry.Register("FrmWhDepList_key", true,
                      [](entry::ModuleState& m) { return std::make_shared<FrmWhDepList>(m); });
    // No menu leads here; the window is part of the component all the same.
    registry.Register("FrmInvDz_key", true, [](entry::ModuleState& m) { return std::make_shared<FrmInvDz>(m); });
}

}  // namespace basedata
