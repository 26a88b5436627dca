// Whether anything was made from the shown plan, asked of the plan as stored before it may be
// unverified. Both read the plan again, so the window shows it as stored afterwards.
#include "plan/window/frm_vouch.h"

namespace plan {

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
    auto count = entry::OpenSharedConnection(m_).Scalar("select count(*) from MaterialAppVouchs where cdefine29 = ?",
                                                        {ctlVoucher1.headerText("ccode")});
    return count && count->Int() > 0;
}

}  // namespace plan
