// Approving the planned quantities of a plan in the voucher control: the command "august" and
// the automatic approval of the saves.
#include "entry/store_support.h"
#include "plan/store/plan_voucher.h"

namespace plan {

void PlanVoucher::ApproveQuantities() {
    using entry::NumberOrZero;
    for (int line = 1; line <= ctlVoucher1.BodyRowCount(); ++line) {
        suite::Decimal approved = NumberOrZero(ctlVoucher1.bodyText(line, "pfiquantity"));
        if (approved.IsZero()) {
            std::string planned = ctlVoucher1.bodyText(line, "iquantity");
            ctlVoucher1.SetBodyText(line, "pfiquantity", planned);
            approved = NumberOrZero(planned);
        }
        suite::Decimal cost = NumberOrZero(ctlVoucher1.bodyText(line, "pcost"));
        suite::Decimal reference = NumberOrZero(ctlVoucher1.bodyText(line, "tcost"));
        ctlVoucher1.SetBodyText(line, "pprice", (cost * approved).ToString());
        ctlVoucher1.SetBodyText(line, "tprice", (reference * approved).ToString());
    }
    const suite::Login& login = entry::LoginOf(m_.session);
    ctlVoucher1.SetHeaderText("cperf", login.cUserName());
    ctlVoucher1.SetHeaderText("cperfdate", login.curdate());
}

}  // namespace plan
