// Which commands the plan window offers: the toolbar's mode and the buttons that follow the shown
// plan's workflow, verification and closing.
#include "plan/window/frm_vouch.h"

namespace plan {

void FrmVouch::SetTB(const std::string& ZT) {
    ApplyToolbarMode(Toolbar1, ZT, [this] { return WorkflowOn(); });
    Toolbar1.Buttons("add").ButtonMenus("Copyvouch").Enabled = !HeadOrEmpty("ccode").empty();
    HXToolbar1.RefreshToolbar();
}

void FrmVouch::CheckSC() {
    ApplyPlanStates(Toolbar1, ShownPlanItems(), WorkflowOn());
    HXToolbar1.RefreshToolbar();
}

// Before any voucher was shown the control knows no items: nothing is shown then.
ShownPlan FrmVouch::ShownPlanItems() const {
    ShownPlan plan;
    plan.id = HeadOrEmpty("id");
    plan.chandler = HeadOrEmpty("chandler");
    plan.ccloser = HeadOrEmpty("ccloser");
    plan.iverifystate = HeadOrEmpty("iverifystate");
    plan.iswfcontrolled = HeadOrEmpty("iswfcontrolled");
    plan.ireturncount = HeadOrEmpty("ireturncount");
    return plan;
}

}  // namespace plan
