// Setting the quota window up: services, toolbar, card and template lists, the first voucher
// shown; applying a template; switching the template while a voucher is added.
#include "entry/numbering.h"
#include "entry/rules_support.h"
#include "entry/text.h"
#include "quota/frm_infor.h"
#include "quota/quota_toolbar.h"
#include "suite/base/error.h"
#include "suite/services/services.h"

namespace quota {

using entry::rules::Step;

// Order matters here: the login must be there before the connection name is taken from it, the
// portal object and its tags before the toolbar is bound, and the card and template lists before
// the first voucher is shown.
void FrmInfor::Form_Load() {
    m_strLocateWhere.clear();
    m_.voucherTemplate.card = kQuotaCard;
    m_.voucherTemplate.id.clear();
    m_.voucherTemplate.text.clear();
    m_.session.Require({entry::SessionMember::Login});

    HXToolbar1.PortalObject = m_.session.business;
    if (m_.session.business) TagQuotaToolbar(Toolbar1, *m_.session.business);
    HXToolbar1.BindToolbar(Toolbar1);
    HXToolbar1.SetToolbarStyle(2);

    voucher.m_strConn = m_.session.login->HxDbName();
    PrepareVoucherServices();

    LoadCardList();
    if (cboBill.ListCount() > 0) cboBill.SetListIndex(0);
    LoadTemplateList("0");

    // Without an id the window still gets a template and SetVoucherData, which then reads column
    // structure and no rows, so the control has its fields but shows no voucher.
    if (!Opening().ById()) {
        OfferEmptyWindow(Toolbar1);
        LoadTemplate();
        SetVoucherData();
    } else {
        SetTB("over");
        LoadTemplate();
        SetVoucherData();
        // These switches come after SetTB so that they have the last word for a stored voucher. A
        // verify field holding just blanks trims to empty and counts as unverified: august and
        // check are on, uncheck is off.
        const bool verified = !entry::Trim(HeadOrEmpty("verify")).empty();
        Toolbar1.Enable("august", !verified);
        Toolbar1.Enable("check", !verified);
        Toolbar1.Enable("uncheck", verified);
    }
    HXToolbar1.RefreshToolbar();
    LoadTemplateList("1");
    ctlVoucher1.LayoutReady = true;
}

bool FrmInfor::LoadCardList() {
    return VoucherWindow::LoadCardList("select CardNumber, cCardName from Vouchers where cardnumber = ?", {kQuotaCard});
}

// Takes the template id from the module state, so callers set that first; Form_Load leaves it
// empty. The two decimals of imoney are set again after each template is applied.
void FrmInfor::LoadTemplate() {
    ApplyTemplate(kQuotaCard, m_.voucherTemplate.id);
    ctlVoucher1.SetDecimals(1, "imoney", 2);
}

void FrmInfor::SetVoucherData() { voucher.SetVoucherData(Opening()); }

// Another template chosen: while a voucher is added it starts again, empty, on that template;
// otherwise the choice only names the print template.
void FrmInfor::cboTemp_Click() {
    if (ctlVoucher1.VoucherState() != suite::kVoucherAdding) return Form_Resize();
    const std::string id = ChosenTemplateId();
    Step([&] { ctlVoucher1.SetHeaderText("vt_id", id); });
    m_.voucherTemplate.card = kQuotaCard;
    m_.voucherTemplate.id = id;
    m_.voucherTemplate.text = cboTemp.Text();
    // LoadTemplate reads the id stored just before, and the empty voucher is loaded after the
    // template.
    Step([&] { LoadTemplate(); });
    Step([&] { voucher.LoadEmptyVoucher(); });
    const suite::Login& login = *m_.session.login;
    // Maker and date follow the empty load, which would otherwise replace them, and precede
    // GetVoucherDom, so that the header handed to the numbering already contains them.
    Step([&] { ctlVoucher1.SetHeaderText("cmaker", login.cUserName()); });
    Step([&] { ctlVoucher1.SetHeaderText("ddate", login.curdate()); });
    ctlVoucher1.SetVoucherState(suite::kVoucherAdding);
    Step([&] { ctlVoucher1.GetVoucherDom(voucher.m_domHead, voucher.m_domBody); });
    if (!entry::GetNewVoucherNO(m_, voucher.m_domHead, kQuotaCard, voucher.m_strMsg, voucher.m_strVoucherNo, false))
        return;
    Step([&] {
        ctlVoucher1.EnableHeaderItem("ccode", true);
        // With manual numbering the code is left blank for the person to type; otherwise it is the
        // number just obtained.
        ctlVoucher1.SetHeaderText("ccode", m_.numbering.manualEdit != 0 ? std::string() : voucher.m_strVoucherNo);
    });
    Form_Resize();
}

}  // namespace quota
