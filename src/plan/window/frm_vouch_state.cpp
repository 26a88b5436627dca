// The commands that change the shown plan's state or hand it to the workflow: verify, unverify,
// close, open, delete, submit, withdraw and the audit history. Each refuses what the plan's state
// forbids before the storage writes anything.
#include "db/right_ids.h"
#include "db/workflow_states.h"
#include "entry/command_right.h"
#include "entry/notify.h"
#include "entry/text.h"
#include "entry/xml_rows.h"
#include "plan/store/plan_state.h"
#include "plan/window/frm_vouch.h"
#include "suite/db/xml_document.h"

namespace plan {
namespace {

namespace flow = db::flow;
using entry::CommandRight;

constexpr const char* kNotInWorkflow = "此单据尚未进入审批流程!";
// The workflow's plans are verified and unverified by their approvers, in the audit task opened.
constexpr const char* kApproverVerifies = "单据受审批流控制,已打开审批任务,由审批人审批!";
constexpr const char* kApproverUndoes = "单据受审批流控制,已打开审批任务,由审批人撤销审批!";

// An item of a header document's first row; empty without a row.
std::string FirstRowValue(const pugi::xml_document& head, const std::string& key) {
    pugi::xml_node row = suite::RowAt(head, 0);
    return row ? entry::GetAttrValue(row, key) : std::string();
}

}  // namespace

void FrmVouch::CheckCommand() {
    CommandRight right(m_.session, db::right::kPlanVerify);
    if (!right.Claim()) return;
    if (ctlVoucher1.VoucherState() != suite::kVoucherBrowsing) return Tell("请完成单据处理后审核!");
    if (Head("cperf").empty()) return Tell("未批复单据不能审核!");
    if (!Head("ccloser").empty()) return Tell("已关闭单据不能审核!");

    bool audited = false;
    if (WorkflowOn()) {
        ctlVoucher1.GetVoucherDom(voucher.m_domHead, voucher.m_domBody);
        const std::string controlled = FirstRowValue(voucher.m_domHead, "iswfcontrolled");
        const std::string state = FirstRowValue(voucher.m_domHead, "iverifystate");
        if (controlled.empty() && state.empty()) return Tell(kNotInWorkflow);
        if (flow::Is(controlled, flow::kControlled) && flow::Is(state, flow::kNotSubmitted))
            return Tell(kNotInWorkflow);
        // A plan saved before the flow was released is verified directly.
        if (!(flow::Is(controlled, flow::kFree) && flow::Is(state, flow::kNotSubmitted))) {
            voucher.ReloadVoucher();
            voucher.RequestAudit();
            Tell(kApproverVerifies);
            audited = true;
        }
    }
    if (!audited) voucher.VerifyVoucher();
    Toolbar1.Enable("august", false);
    Toolbar1.Enable("check", false);
    Toolbar1.Enable("uncheck", true);
    HXToolbar1.RefreshToolbar();
    SetTB("over");
    CheckSC();
}

void FrmVouch::UncheckCommand() {
    CommandRight right(m_.session, db::right::kPlanUnverify);
    if (!right.Claim()) return;
    if (!Head("ccloser").empty()) return Tell("已关闭单据不能弃审!");
    if (HasBalancePlanRows()) return Tell("已进行汇总平衡生单,无法取消审核!");
    if (HasMaterialRequisitions()) return Tell("已进行领料申请,无法取消审核!");

    bool audited = false;
    if (WorkflowOn()) {
        ctlVoucher1.GetVoucherDom(voucher.m_domHead, voucher.m_domBody);
        const std::string controlled = FirstRowValue(voucher.m_domHead, "iswfcontrolled");
        const std::string state = FirstRowValue(voucher.m_domHead, "iverifystate");
        if (flow::Is(controlled, flow::kControlled) && flow::Is(state, flow::kNotSubmitted))
            return Tell(kNotInWorkflow);
        if (!controlled.empty() && !flow::Is(controlled, flow::kFree)) {
            voucher.RequestAudit();
            Tell(kApproverUndoes);
            audited = true;
        }
    }
    if (!audited) voucher.UnverifyVoucher();
    Toolbar1.Enable("uncheck", false);
    Toolbar1.Enable("check", true);
    Toolbar1.Enable("august", true);
    SetTB("over");
    CheckSC();
}

void FrmVouch::CloseCommand() {
    CommandRight right(m_.session, db::right::kPlanCloseOpen);
    if (!right.Claim()) return;
    if (entry::Trim(Head("chandler")).empty()) return;  // not verified: nothing to close
    if (!Head("ccloser").empty()) return Tell("单据已关闭!");
    if (ctlVoucher1.VoucherState() != suite::kVoucherBrowsing) return;
    if (voucher.CloseVoucher()) {
        Toolbar1.Enable("open", true);
        Toolbar1.Enable("close", false);
    } else {
        CheckSC();  // refused: the buttons follow the plan as it is
    }
    HXToolbar1.RefreshToolbar();
}

void FrmVouch::OpenCommand() {
    CommandRight right(m_.session, db::right::kPlanCloseOpen);
    if (!right.Claim()) return;
    if (Head("ccloser").empty()) return;  // not closed: nothing to open
    if (ctlVoucher1.VoucherState() != suite::kVoucherBrowsing) return;
    if (voucher.OpenVoucher()) {
        Toolbar1.Enable("open", false);
        Toolbar1.Enable("close", true);
    } else {
        CheckSC();
    }
    HXToolbar1.RefreshToolbar();
}

void FrmVouch::DeleteCommand() {
    CommandRight right(m_.session, db::right::kPlanDelete);
    if (!right.Claim()) return;
    if (!Head("ccloser").empty()) return Tell("单据已关闭,不能删除!", suite::MsgIcon::Exclamation);
    if (!Head("chandler").empty()) return Tell("单据已审核,不能删除!", suite::MsgIcon::Exclamation);
    // The shown state is read whole before the question is asked: a state that is no number
    // is refused naming it, as the toolbar refuses it, never read as not submitted.
    if (StateOfShown(ctlVoucher1).flow == FlowState::Submitted) return Tell("流程在审批中,不可以删除单据!");
    voucher.DeleteVoucher();
    // Deleted or not, the window ends on the last plan.
    HXToolbar1_OnCommand(0, "lastpage", "");
}

// Submitting to the workflow and withdrawing run in a long transaction of their own; the
// storage shows the plan again, and the portal's toolbar follows the new states.
void FrmVouch::SubmitCommand() {
    CommandRight right(m_.session, db::right::kPlanSubmit);
    if (!right.Claim()) return;
    if (ctlVoucher1.VoucherState() == suite::kVoucherBrowsing && HeadOrEmpty("ccode").empty()) return;
    voucher.SubmitVoucher();
    HXToolbar1.RefreshToolbar();
}

void FrmVouch::CancelCommand() {
    CommandRight right(m_.session, db::right::kPlanWithdraw);
    if (!right.Claim()) return;
    if (ctlVoucher1.VoucherState() == suite::kVoucherBrowsing && HeadOrEmpty("ccode").empty()) return;
    if (!Head("chandler").empty()) return Tell("已审核单据,不可撤消!");
    voucher.UndoSubmitVoucher();
    HXToolbar1.RefreshToolbar();
}

// The audit history of the shown plan, in the portal's view.
void FrmVouch::SeekCheck() {
    ctlVoucher1.GetVoucherDom(voucher.m_domMsgHead, voucher.m_domMsgBody);
    const std::string state = FirstRowValue(voucher.m_domMsgHead, "iverifystate");
    if (state.empty() || flow::Is(state, flow::kNotSubmitted)) return Tell(kNotInWorkflow);
    voucher.SendShowViewMessage("KELVO.Q9.Audit.AuditHistoryView", "SHOWVIEW");
    voucher.SendMessgeToPortal("DocQueryAuditHistory");
    // The history in words as well, for a host that shows no view part.
    const std::string why = voucher.CheckApprovalFlow();
    if (!why.empty()) return Tell(why);
    std::string text = "审批流程: " + FlowWords(state, FirstRowValue(voucher.m_domMsgHead, "ireturncount"));
    for (const suite::AuditStep& step : voucher.m_flowSteps)
        text += "\n" + step.time + " " + step.userName + " " + step.action;
    Tell(text);
}

}  // namespace plan
