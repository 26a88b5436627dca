// Which commands the plan window offers: the toolbar's mode and the buttons that follow the shown
// plan's workflow, verification and closing.
#include "db/workflow_states.h"
#include "entry/shared_lookups.h"
#include "entry/store_support.h"
#include "plan/window/frm_vouch.h"

namespace plan {

namespace flow = db::flow;

void FrmVouch::SetTB(const std::string& ZT) {
    ApplyToolbarMode(Toolbar1, ZT, [this] { return flowOnShown_ = WorkflowOn(); });
    Toolbar1.Buttons("add").ButtonMenus("Copyvouch").Enabled = !HeadOrEmpty("ccode").empty();
    HXToolbar1.RefreshToolbar();
}

void FrmVouch::CheckSC() {
    flowOnShown_ = WorkflowOn();
    ApplyPlanStates(Toolbar1, ShownPlanItems(), flowOnShown_);
    HXToolbar1.RefreshToolbar();
}

// The approval flow may be released (or withdrawn) by another station while the plan is shown:
// what the person does next finds the buttons as the flow stands now.
void FrmVouch::FollowFlowRelease() {
    if (ctlVoucher1.VoucherState() != suite::kVoucherBrowsing || voucher.m_bApproving == -1) return;
    if (WorkflowOn() != flowOnShown_) CheckSC();
}

void FrmVouch::Act(const suite::FormAction& action) {
    FollowFlowRelease();
    VoucherWindow::Act(action);
}

// A submitted plan whose running flow lets no one change it (a returned one included).
bool FrmVouch::FlowForbidsEdit() const {
    if (!flow::Is(HeadOrEmpty("iverifystate"), flow::kSubmitted) || HeadOrEmpty("id").empty()) return false;
    const auto id = entry::WholeNumber(HeadOrEmpty("id"));
    return entry::WorkflowForbidsEdit(m_.session, static_cast<int32_t>(id.value_or(0)), HeadOrEmpty("ccode"));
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
    plan.flowForbidsEdit = FlowForbidsEdit();
    return plan;
}

}  // namespace plan
