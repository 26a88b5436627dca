// The examine-and-approve component asked about the plan of the message documents: whether it runs
// under an approval flow, and the steps it took there.
#include "entry/store_support.h"
#include "entry/xml_rows.h"
#include "plan/store/plan_voucher.h"
#include "suite/services/examine_approve.h"

namespace plan {

std::string PlanVoucher::CheckApprovalFlow() {
    m_flowSteps.clear();
    suite::clsQ9Examine examine;
    if (!examine.Init(entry::LoginOf(m_.session))) return examine.ErrDescript;
    const std::string id = entry::GetRowValue(m_domMsgHead, "id");
    if (!examine.NeedEAFControl(kPlanCard, id)) return "该单据未进入审批流!";
    if (!examine.ResearchEAStream(kPlanCard, id)) return examine.ErrDescript;
    m_flowSteps = examine.Steps();
    return {};
}

}  // namespace plan
