// Approving the planned quantities of a plan in the voucher control: the command "august" and
// the automatic approval of the saves.
#include "entry/store_support.h"
#include "plan/store/plan_line_costs.h"
#include "plan/store/plan_voucher.h"
#include "suite/base/typed_number.h"

namespace plan {

void PlanVoucher::ApproveQuantities() {
    // A cell that is no number is refused naming its line and item, never approved as 0.
    auto number = [&](int line, const std::string& text, const char* what) {
        return suite::TypedNumberValue(text, "第" + std::to_string(line) + "行 " + what);
    };
    for (int line = 1; line <= ctlVoucher1.BodyRowCount(); ++line) {
        suite::Decimal approved = number(line, ctlVoucher1.bodyText(line, "pfiquantity"), "批复数量");
        if (approved.IsZero()) {
            std::string planned = ctlVoucher1.bodyText(line, "iquantity");
            approved = number(line, planned, "数量");
            ctlVoucher1.SetBodyText(line, "pfiquantity", planned);
        }
        const suite::Decimal cost = number(line, ctlVoucher1.bodyText(line, "pcost"), "计划单价");
        const suite::Decimal reference = number(line, ctlVoucher1.bodyText(line, "tcost"), "参考单价");
        ctlVoucher1.SetBodyText(line, "pprice", LineAmount(approved, cost));
        ctlVoucher1.SetBodyText(line, "tprice", LineAmount(approved, reference));
    }
    const suite::Login& login = entry::LoginOf(m_.session);
    ctlVoucher1.SetHeaderText("cperf", login.cUserName());
    ctlVoucher1.SetHeaderText("cperfdate", login.curdate());
}

}  // namespace plan
