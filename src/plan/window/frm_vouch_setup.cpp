// Setting the plan window up: services, toolbar, card and template lists, the first voucher
// shown; applying a template; switching the template while a plan is added.
#include "entry/command_right.h"
#include "entry/numbering.h"
#include "entry/option_snapshot.h"
#include "entry/rules_support.h"
#include "entry/text.h"
#include "plan/window/frm_vouch.h"
#include "plan/window/line_decimals.h"
#include "suite/base/error.h"
#include "suite/services/services.h"
#include "suite/db/xml_document.h"

namespace plan {

using entry::rules::Step;

// Runs in dependency order: the toolbar is bound before any button state is refreshed, the
// connection string is set before anything loads a voucher, and the card list is filled before the
// template list. The window then opens one of two ways, depending on whether Opening() names a
// plan by id, and both ways meet again at SetCopyItem.
void FrmVouch::Form_Load() {
    m_strLocateWhere.clear();
    m_.voucherTemplate.card = kPlanCard;
    m_.voucherTemplate.id.clear();
    m_.voucherTemplate.text.clear();
    m_.session.Require({entry::SessionMember::Login});

    const entry::OptionSnapshot options = entry::ReadOptions(m_.session);
    Toolbar1.Buttons("cmakevouch").Visible = options.workPlanLink;
    Toolbar1.Buttons("localvouch").ButtonMenus("next").Text = !options.outbound ? "领料申请单" : "材料出库单";

    HXToolbar1.PortalObject = m_.session.business;
    if (m_.session.business) TagPlanToolbar(Toolbar1, *m_.session.business);
    HXToolbar1.BindToolbar(Toolbar1);
    HXToolbar1.SetToolbarStyle(2);
    // Evaluated each time a reason is asked for, so the answer follows the plan, workflow and
    // rights as they stand then, not as they were at load.
    HXToolbar1.WhyDisabled = [this](const std::string& key) {
        return WhyPlanButtonOff(key, ShownPlanItems(), WorkflowOn(),
                                ctlVoucher1.VoucherState() != suite::kVoucherBrowsing, entry::HeldRights(m_.session));
    };

    voucher.m_strConn = m_.session.login->HxDbName();
    suite::Connection& conn = entry::OpenSharedConnection(m_.session);
    PrepareVoucherServices();

    LoadCardList();
    if (cboBill.ListCount() > 0) cboBill.SetListIndex(0);
    LoadTemplateList("0");

    if (!Opening().ById()) {
        DisableAllButHelp(Toolbar1);
        // Everything but help was just disabled, so a button missing from this list stays off
        // until a later command sets the toolbar again.
        for (const char* key : {"print", "printview", "export", "lastpage", "locate", "refresh", "add", "perview", "next"})
            Toolbar1.Enable(key, true);
        // With the option on, the last plan is reached through the same command path as pressing
        // "lastpage"; otherwise SetVoucherData fills the window.
        const bool last = entry::ReadOptionSnapshot(conn).openOnLast;
        LoadTemplate();
        if (last)
            HXToolbar1_OnCommand(0, "lastpage", "");
        else
            SetVoucherData();
        CloseUntypedCells();
    } else {
        SetTB("over");
        LoadTemplate();
        SetVoucherData();
        // A stored value of only blanks counts as empty. For a plan with a verifier and no closer,
        // "uncheck" and "close" come on while "august", "check" and "open" go off.
        const bool verified = !entry::Trim(Head("chandler")).empty();
        Toolbar1.Enable("august", !verified);
        Toolbar1.Enable("check", !verified);
        Toolbar1.Enable("uncheck", verified);
        const bool closed = !entry::Trim(Head("ccloser")).empty();
        Toolbar1.Enable("close", !closed);
        Toolbar1.Enable("open", closed);
    }

    SetCopyItem();
    HXToolbar1.RefreshToolbar();
    // The import button shows only when qv_std holds at least one row; a count of 0 or no result
    // hides it. The refresh below has to follow this change.
    auto imports = conn.Scalar("select count(*) from qv_std");
    Toolbar1.Buttons("planexport").Visible = imports && imports->Int() > 0;
    HXToolbar1.RefreshToolbar(true);
    LoadTemplateList("1");
    RegisterAuditHandler();
    ctlVoucher1.LayoutReady = true;
}

// Copying is offered for a stored plan shown while browsing.
void FrmVouch::SetCopyItem() {
    // Stricter than SetTB, which looks only at the code: while adding or editing, a filled code is
    // not enough.
    Toolbar1.Buttons("add").ButtonMenus("Copyvouch").Enabled =
        ctlVoucher1.VoucherState() == suite::kVoucherBrowsing && !HeadOrEmpty("ccode").empty();
}

// Browsing from another module's menu offers the other stock cards as well.
bool FrmVouch::LoadCardList() {
    if (!Opening().ById() && !Opening().mode.empty())
        return VoucherWindow::LoadCardList(
            "select CardNumber, cCardName from Vouchers where cardnumber in ('24', '26', '88', '0413', '27', "
            "'0412', '7201') order by AppName, CardNumber");
    return VoucherWindow::LoadCardList("select CardNumber, cCardName from Vouchers where cardnumber = '7201'");
}

// Reads the card and template id from the module state, so a caller switching templates must store
// them there first. The decimals and the read-only cells come after ApplyTemplate, as they must
// prevail over what the template sets.
void FrmVouch::LoadTemplate() {
    ApplyTemplate(m_.voucherTemplate.card, m_.voucherTemplate.id);
    const std::map<std::string, int> decimals = PlanLineDecimals(m_.session);
    for (const auto& [key, digits] : decimals) ctlVoucher1.SetDecimals(1, key, digits);
    // The header's current quantity is shown with as many digits as the lines' iquantity; at()
    // throws if that key is missing from the map.
    ctlVoucher1.SetDecimals(0, "currentquantity", decimals.at("iquantity"));
    KeepUntypedCellsReadOnly();
}

// The approved quantity is entered only by approving quantities and the unit costs come from the
// item, whatever the template says.
void FrmVouch::KeepUntypedCellsReadOnly() {
    Step([&] { CloseUntypedCells(); });
}

// The columns of the two plan views as an empty voucher, as "add" shows it.
void FrmVouch::EmptyPlanIntoControl() {
    // "limit 0" returns the columns without a row, which gives the control its fields and no data.
    voucher.m_strHeadSql = "select *, '' as editprop from qv_materialappm limit 0";
    voucher.m_strBodySql =
        "select *, '' as editprop from qv_materialappd inner join qv_materialappm"
        " on qv_materialappm.id = qv_materialappd.id limit 0";
    auto conn = suite::OpenConnection(voucher.m_strConn);
    voucher.m_rsHead = conn->Query(voucher.m_strHeadSql);
    voucher.m_rsBody = conn->Query(voucher.m_strBodySql);
    suite::SaveRecordset(voucher.m_rsHead, voucher.m_domHead);
    suite::SaveRecordset(voucher.m_rsBody, voucher.m_domBody);
    ctlVoucher1.LoadVoucher(0, voucher.m_domHead, voucher.m_domBody);
}

// Another template chosen: while a plan is added it starts again, empty, on that template;
// otherwise the choice waits for the next print or template load.
void FrmVouch::cboTemp_Click() {
    // Only an unsaved new plan is rebuilt; a plan being browsed or edited keeps its contents.
    if (ctlVoucher1.VoucherState() != suite::kVoucherAdding) {
        Form_Resize();
        return;
    }
    const std::string id = ChosenTemplateId();
    Step([&] { ctlVoucher1.SetHeaderText("vt_id", id); });
    m_.voucherTemplate.card = kPlanCard;
    m_.voucherTemplate.id = id;
    m_.voucherTemplate.text = cboTemp.Text();
    Step([&] { LoadTemplate(); });
    Step([&] { EmptyPlanIntoControl(); });
    const suite::Login& login = *m_.session.login;
    // Loading the empty voucher replaced the header, so the maker, the flag and the date are
    // filled in again.
    Step([&] { ctlVoucher1.SetHeaderText("cmaker", login.cUserName()); });
    Step([&] { ctlVoucher1.SetHeaderText("bappend", "否"); });
    Step([&] { ctlVoucher1.SetHeaderText("ddate", login.curdate()); });
    Step([&] { ctlVoucher1.EnableHeaderItem("ccode", false); });
    KeepUntypedCellsReadOnly();
    ctlVoucher1.SetVoucherState(suite::kVoucherAdding);
    // The numbering is handed this header document, so it must be taken after the header values
    // are set.
    Step([&] { ctlVoucher1.GetVoucherDom(voucher.m_domHead, voucher.m_domBody); });
    // On failure the window stays in the adding state with the code cell still disabled.
    if (!entry::GetNewVoucherNO(m_, voucher.m_domHead, kPlanCard, voucher.m_strErr, voucher.m_strNewCode, false))
        return;
    Step([&] {
        ctlVoucher1.EnableHeaderItem("ccode", true);
        // With manualEdit at -1 the code starts empty for the person to type; otherwise the
        // previewed code is shown.
        ctlVoucher1.SetHeaderText("ccode", m_.numbering.manualEdit == -1 ? std::string() : voucher.m_strNewCode);
    });
    Form_Resize();
}

}  // namespace plan
