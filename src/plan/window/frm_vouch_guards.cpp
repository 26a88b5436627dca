// Guards asked of the shown plan as stored: whether it lies within the user's departments before
// an edit starts, and whether anything was made from it before it may be unverified (those two
// read the plan again, so the window shows it as stored afterwards).
#include "entry/notify.h"
#include "plan/store/department_rights.h"
#include "entry/store_support.h"
#include "plan/window/frm_vouch.h"

namespace plan {

bool FrmVouch::ShownPlanPermitted() {
    std::string why;
    if (StoredPlanPermitted(m_.session, entry::OpenSharedConnection(m_.session), entry::IdParam(ShownId()), why)) return true;
    Tell(why);
    return false;
}

// The balance turned a line into a purchase requisition, or marked it as needing none.
bool FrmVouch::HasBalancePlanRows() {
    voucher.ReloadVoucher();
    for (int line = 1; line <= ctlVoucher1.BodyRowCount(); ++line)
        if (!ctlVoucher1.bodyText(line, "cpcode").empty()) return true;
    return false;
}

// The stock module made material requisitions from the plan (outbound documents do not count).
bool FrmVouch::HasMaterialRequisitions() {
    voucher.ReloadVoucher();
    auto count = entry::OpenSharedConnection(m_.session).Scalar("select count(*) from MaterialAppVouchs where cdefine29 = ?",
                                                        {ctlVoucher1.headerText("ccode")});
    return count && count->Int() > 0;
}

}  // namespace plan
