// The commands that start and end an edit of the shown plan: add, copy, edit, approve quantities,
// save and abandon.
#include "db/right_ids.h"
#include "db/workflow_states.h"
#include "entry/command_right.h"
#include "entry/notify.h"
#include "entry/shared_lookups.h"
#include "entry/store_support.h"
#include "entry/xml_rows.h"
#include "plan/rules/entry_refusals.h"
#include "plan/store/plan_state.h"
#include "plan/window/frm_vouch.h"
#include "suite/db/xml_document.h"

namespace plan {
namespace {

namespace flow = db::flow;
using entry::CommandRight;
using entry::ReleaseRight;

// What a copy does not take over: keys, approval, verification, closing, workflow and the
// modifier of the source, and on every line the execution values.
constexpr const char* kCopyClearedHead[] = {"id", "chandler", "ccloser", "dveridate", "cperf", "cperfdate",
                                            "cmodifyperson", "dmodifydate", "dnmodifytime", "dnverifytime"};
constexpr const char* kCopyClearedLine[] = {"id", "cpcode", "cpautoid", "autoid", "pfiquantity", "foutquantity",
                                            "foutnum", "fkoutquantity", "fkoutnum", "cbcloser", "cplancode",
                                            "cplanautoid", "cmakevouchperson", "cmakevouchdate", "ctwhcode",
                                            "iusecurrent", "doutdate"};

}  // namespace

// The next code of the plan card, previewed; the numbering's switches land in the module state.
bool FrmVouch::TakeNewCode() { return PreviewCode(kPlanCard, voucher.m_domHead, voucher.m_strErr, voucher.m_strNewCode); }

void FrmVouch::AddVoucher() {
    CommandRight right(m_.session, db::right::kPlanAdd);
    if (!ClaimForEdit(right)) return;

    SetTB("start");
    LoadTemplateList("0");
    Form_Resize();
    entry::OpenSharedConnection(m_.session);
    EmptyPlanIntoControl();

    const suite::Login& login = *m_.session.login;
    ctlVoucher1.SetHeaderText("vt_id", ChosenTemplateId());
    ctlVoucher1.SetHeaderText("cmaker", login.cUserName());
    ctlVoucher1.SetHeaderText("bappend", "否");
    ctlVoucher1.SetHeaderText("ddate", login.curdate());
    ctlVoucher1.EnableHeaderItem("ccode", false);
    CloseUntypedCells();
    ctlVoucher1.SetVoucherState(suite::kVoucherAdding);
    if (WorkflowOn()) ctlVoucher1.SetHeaderText("iswfcontrolled", flow::kControlled);
    ctlVoucher1.GetVoucherDom(voucher.m_domHead, voucher.m_domBody);

    if (!TakeNewCode()) return;  // the window stays adding; "back" leaves it
    ShowNewCode(voucher.m_strNewCode);
}

void FrmVouch::CopyVoucher() {
    CommandRight right(m_.session, db::right::kPlanAdd);
    if (!ClaimForEdit(right)) return;

    // Nothing shown, nothing to copy: the window stays browsing.
    ctlVoucher1.GetVoucherDom(voucher.m_domHead, voucher.m_domBody);
    if (!suite::RowAt(voucher.m_domHead, 0)) return;

    SetTB("start");
    LoadTemplateList("0");
    ctlVoucher1.LoadVoucher(3, voucher.m_domHead, voucher.m_domBody);
    ctlVoucher1.SetHeaderText("ccode", "");
    entry::OpenSharedConnection(m_.session);
    ctlVoucher1.GetVoucherDom(voucher.m_domHead, voucher.m_domBody);

    if (!TakeNewCode()) return;
    ctlVoucher1.SetHeaderText("ccode", m_.numbering.manualEdit == -1 ? std::string() : voucher.m_strNewCode);
    ctlVoucher1.SetHeaderText("cmaker", m_.session.login->cUserName());
    for (const char* key : kCopyClearedHead) ctlVoucher1.SetHeaderText(key, "");
    ctlVoucher1.SetHeaderText("ireturncount", "0");
    ctlVoucher1.SetHeaderText("iverifystate", flow::kNotSubmitted);
    if (WorkflowOn()) ctlVoucher1.SetHeaderText("iswfcontrolled", flow::kControlled);
    for (int line = 1; line <= ctlVoucher1.BodyRowCount(); ++line)
        for (const char* key : kCopyClearedLine) ctlVoucher1.SetBodyText(line, key, "");
    ctlVoucher1.EnableHeaderItem("ccode", m_.numbering.manualEdit == -1);
}

void FrmVouch::EditVoucher() {
    CommandRight right(m_.session, db::right::kPlanEdit);
    if (!ClaimForEdit(right)) return;

    // A closed plan is verified as well: that it is closed is what the person must undo first.
    if (!Head("ccloser").empty())
        return Tell("单据已关闭,不能修改! " + WayToChangePlan(ShownPlanItems(), entry::HeldRights(m_.session)) + " 后修改",
                    suite::MsgIcon::Exclamation);
    if (!Head("chandler").empty()) return Tell("单据已审核,弃审后才能修改!", suite::MsgIcon::Exclamation);
    if (FlowForbidsEdit()) return Tell(FlowForbidsEditWhy(ShownPlanItems(), entry::HeldRights(m_.session)));
    if (flow::Is(Head("iverifystate"), flow::kApproved)) return Tell("流程终审,不可以修改单据!");
    if (!ShownPlanPermitted()) return;

    SetTB("start");
    ctlVoucher1.SetVoucherState(suite::kVoucherEditing);
    ctlVoucher1.GetVoucherDom(voucher.m_domHead, voucher.m_domBody);
    if (!TakeNewCode()) return;  // only the numbering's switches are wanted
    ctlVoucher1.EnableHeaderItem("ccode", m_.numbering.manualEdit == -1);
}

// Approving quantities: only the approved quantity may be typed, and only save or back end it.
void FrmVouch::ApproveVoucher() {
    CommandRight right(m_.session, db::right::kPlanApproveQuantities);
    if (!right.Claim()) return;

    voucher.m_domHead.reset(ctlVoucher1.HeaderDom());
    if (ShownId().empty()) return;
    if (!Head("chandler").empty()) return Tell("已审核单据,不能进行批复!");
    // The save would refuse it: told before anything is typed.
    if (StateOfShown(ctlVoucher1).InApproval())
        return Tell("流程在审批中,不能进行批复! 等审批人处理, 或" +
                    suite::WayOut(entry::HeldRights(m_.session), {steps::kWithdraw}));
    if (!ShownPlanPermitted()) return;

    voucher.m_bApproving = -1;
    DisableAllButHelp(Toolbar1);
    Toolbar1.Enable("save", true);
    Toolbar1.Enable("back", true);
    HXToolbar1.RefreshToolbar();
    ctlVoucher1.SetVoucherState(suite::kVoucherEditing);
    for (int column = 1; column < ctlVoucher1.BodyColCount(); ++column) {
        suite::ItemDescriptor& item = ctlVoucher1.GetItem(column, 1);
        item.Editable = item.ItemKey() == "pfiquantity";
        item.Why = "批复时只输入批复数量";
    }
    for (int item = 1; item < ctlVoucher1.HeaderItemCount(); ++item) ctlVoucher1.EnableHeaderItem(item, false);
    voucher.ApproveQuantities();
}

void FrmVouch::SaveVoucher() {
    ctlVoucher1.EndEdit();
    ctlVoucher1.SelectCell(1, "cinvcode", 1);
    if (!CodeFits()) return;
    for (int line = ctlVoucher1.BodyRowCount(); line >= 1; --line)
        if (ctlVoucher1.bodyText(line, "cinvcode").empty()) ctlVoucher1.RemoveLine(line);
    if (ctlVoucher1.BodyRowCount() == 0) return entry::Notify(m_.session, "没有表体数据!");

    const int state = ctlVoucher1.VoucherState();
    if (state == suite::kVoucherEditing || state == suite::kVoucherAdding) {
        if (!ctlVoucher1.CheckHeader(voucher.m_strErr) || !ctlVoucher1.CheckBody(voucher.m_strErr))
            return entry::Notify(m_.session, voucher.m_strErr);
        // A type stopped since it was typed, or one the entry could not check, is not stored.
        std::string typeRefusal;
        try {
            typeRefusal = RequirementTypeRefusal(entry::OpenSharedConnection(m_.session), Head("crdcode"));
        } catch (const suite::DbError& e) {
            return entry::NotifyFailure(m_, "单据保存", e);
        }
        if (!typeRefusal.empty()) return entry::Notify(m_.session, typeRefusal);
    }
    if (state == suite::kVoucherAdding) {
        voucher.SaveNewVoucher();
    } else if (state == suite::kVoucherEditing) {
        const bool saved = voucher.SaveEditedVoucher();
        // Approved quantities stay typed until they are stored or abandoned.
        if (saved && voucher.m_bApproving == -1) {
            LoadTemplate();
            voucher.ReloadVoucher();
            Form_Resize();
            voucher.m_bApproving = 0;
        }
    }
    EndSave({db::right::kPlanAdd, db::right::kPlanEdit, db::right::kPlanApproveQuantities});
}

void FrmVouch::BackVoucher() {
    if (!entry::AskYesNo(m_.session, "确实要放弃对该单据的操作吗?")) return;
    if (voucher.m_bApproving == -1) {
        LoadTemplate();
        voucher.ReloadVoucher();
        Form_Resize();
        voucher.m_bApproving = 0;
    }
    SetTB("over");
    HXToolbar1.RefreshToolbar();
    ctlVoucher1.SetVoucherState(suite::kVoucherBrowsing);
    LoadTemplateList("1");
    voucher.ReloadVoucher();
    SetCopyItem();
    CheckSC();
    HXToolbar1.RefreshToolbar();
    for (const char* id : {db::right::kPlanAdd, db::right::kPlanEdit}) ReleaseRight(m_.session, id);
}

void FrmVouch::CloseUntypedCells() {
    suite::ItemDescriptor& item = ctlVoucher1.GetItem("pfiquantity", 1);
    item.Editable = false;
    item.Why = "批复数量只在批复时输入 (press august 或 Ctrl+P)";
    for (const char* key : {"pcost", "tcost"}) {
        suite::ItemDescriptor& cost = ctlVoucher1.GetItem(key, 1);
        cost.Editable = false;
        cost.Why = CostCellRefusal(key);
    }
}

}  // namespace plan
