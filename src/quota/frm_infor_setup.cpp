// Setting the quota window up: services, toolbar, card and template lists, the first voucher
// shown; applying a template; switching the template while a voucher is added; printing.
#include <exception>

#include "entry/numbering.h"
#include "entry/text.h"
#include "quota/frm_infor.h"
#include "quota/quota_toolbar.h"
#include "suite/error.h"
#include "suite/services.h"
#include "suite/voucher_setup.h"
#include "suite/xml_document.h"

namespace quota {
namespace {

constexpr long kGridColour = 15724015;  // EFEFEF

// Steps that go on past their own failure: what a failed step would have set stays as it was.
template <class Step>
void TryStep(Step step) {
    try {
        step();
    } catch (const suite::UnexpectedPrompt&) {
        throw;
    } catch (const std::exception&) {
    }
}

}  // namespace

void FrmInfor::Form_Load() {
    m_strLocateWhere.clear();
    m_.gCardNumber = kQuotaCard;
    m_.gTemplateId.clear();
    m_.gTemplateText.clear();
    if (!m_.gLogin) throw suite::Error(91, "对象变量或 With 块变量未设置");

    HXToolbar1.PortalObject = m_.gBusiness;
    if (m_.gBusiness) TagQuotaToolbar(Toolbar1, *m_.gBusiness);
    HXToolbar1.BindToolbar(Toolbar1);
    HXToolbar1.SetToolbarStyle(2);

    voucher.m_strConn = m_.gLogin->HxDbName();
    m_objTemplate = std::make_unique<suite::LocalVoucherTemplate>(Log());
    m_objBill = std::make_unique<suite::LocalBillComponent>(Log());
    m_objDataSource.SetLogin(m_.gLogin);
    suite::PrepareVoucherControl(ctlVoucher1, *m_objBill, entry::OpenSharedConnection(m_).ConnectionString(), m_.gLogin,
                                 Log(), m_.gSuite->Session().outputFolder);

    LoadCardList();
    if (cboBill.ListCount() > 0) cboBill.SetListIndex(0);
    LoadTemplateList("0");

    if (m_.gOpenMode != "申请") {
        OfferEmptyWindow(Toolbar1);
        LoadTemplate();
        SetVoucherData();
    } else {
        SetTB("over");
        LoadTemplate();
        SetVoucherData();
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
    cboBill.Clear();
    m_arrCardNumbers.clear();
    try {
        auto conn = suite::OpenConnection(voucher.m_strConn);
        suite::Recordset rs = conn->Query("select CardNumber, cCardName from Vouchers where cardnumber = ?", {kQuotaCard});
        for (; !rs.Eof(); rs.MoveNext()) {
            cboBill.AddItem(rs.Text("CardNumber") + "  " + rs.Text("cCardName"));
            m_arrCardNumbers.push_back(rs.Text("CardNumber"));
        }
        if (cboBill.ListCount() > 0) cboBill.SetListIndex(0);
        return true;
    } catch (const suite::Error& e) {
        if (m_.gUi)
            m_.gUi->MessageBox(std::to_string(e.Number()) + " " + e.Description(), "错误", suite::MsgIcon::Critical,
                               suite::MsgButtons::Ok);
        return false;
    }
}

// Mode "0" display templates, "1" print templates of the card.
void FrmInfor::LoadTemplateList(const std::string& templateMode) {
    cboTemp.Clear();
    TryStep([&] {
        if (cboBill.ListIndex() < 0) throw suite::Error(381, "没有选择单据");
        const std::string card = m_arrCardNumbers.at(static_cast<size_t>(cboBill.ListIndex()));
        auto conn = suite::OpenConnection(voucher.m_strConn);
        suite::Recordset rs = conn->Query(
            "select VT_ID, VT_Name, VT_CardNumber from VoucherTemplates where VT_CardNumber = ?"
            " and vt_templatemode = ? order by vt_templatemode, VT_ID",
            {card, static_cast<long long>(templateMode == "1" ? 1 : 0)});
        std::vector<std::string> ids;
        for (; !rs.Eof(); rs.MoveNext()) {
            cboTemp.AddItem(rs.Text("VT_ID") + "  " + rs.Text("VT_Name"));
            ids.push_back(rs.Text("VT_ID"));
        }
        m_arrTemplateIds = std::move(ids);
    });
    TryStep([&] {
        if (cboTemp.ListCount() > 0) cboTemp.SetListIndex(0);
    });
    if (templateMode != "0") return;
    TryStep([&] {
        m_.gCardNumber = kQuotaCard;
        // The template chosen last in a quota window stays chosen; one of another card (the plan
        // window shares the choice) gives way to the first of this card.
        if (!m_.gTemplateId.empty() && cboTemp.SetText(m_.gTemplateText)) return;
        if (cboTemp.ListIndex() >= 0) {
            m_.gTemplateId = m_arrTemplateIds.at(static_cast<size_t>(cboTemp.ListIndex()));
            m_.gTemplateText = cboTemp.Text();
        }
    });
}

std::string FrmInfor::ChosenTemplateId() const {
    const std::string text = cboTemp.Text();
    return text.substr(0, text.find(' '));
}

void FrmInfor::LoadTemplate() {
    auto conn = suite::OpenConnection(voucher.m_strConn);
    std::vector<suite::TemplateItem> items = m_objTemplate->GetTemplateData2(*conn, kQuotaCard, m_.gTemplateId);
    long colour1 = 0, colour2 = 0;
    m_objTemplate->Getrulecolor(*conn, colour1, colour2);

    ctlVoucher1.Visible = false;
    std::string preparation;
    ctlVoucher1.PrepareTemplate(preparation);
    ctlVoucher1.SetRuleColor(colour1, colour2);
    ctlVoucher1.SetTemplate(items);
    ctlVoucher1.Visible = true;
    ctlVoucher1.GridColor = kGridColour;

    m_objBill->InitBill(entry::OpenSharedConnection(m_).ConnectionString(), "");
    ctlVoucher1.SetBillFormat(m_objBill->GetBillFormat());
    ctlVoucher1.SetDecimals(1, "imoney", 2);
}

void FrmInfor::SetVoucherData() { voucher.SetVoucherData(); }

// Another template chosen: while a voucher is added it starts again, empty, on that template;
// otherwise the choice only names the print template.
void FrmInfor::cboTemp_Click() {
    if (ctlVoucher1.VoucherState() != 2) return Form_Resize();
    const std::string id = ChosenTemplateId();
    TryStep([&] { ctlVoucher1.SetHeaderText("vt_id", id); });
    m_.gCardNumber = kQuotaCard;
    m_.gTemplateId = id;
    m_.gTemplateText = cboTemp.Text();
    TryStep([&] { LoadTemplate(); });
    TryStep([&] { voucher.LoadEmptyVoucher(); });
    const suite::Login& login = *m_.gLogin;
    TryStep([&] { ctlVoucher1.SetHeaderText("cmaker", login.cUserName()); });
    TryStep([&] { ctlVoucher1.SetHeaderText("ddate", login.curdate()); });
    ctlVoucher1.SetVoucherState(2);
    TryStep([&] { ctlVoucher1.GetVoucherDom(voucher.m_domHead, voucher.m_domBody); });
    if (!entry::GetNewVoucherNO(m_, voucher.m_domHead, kQuotaCard, voucher.m_strMsg, voucher.m_strVoucherNo, false))
        return;
    TryStep([&] {
        ctlVoucher1.EnableHeaderItem("ccode", true);
        ctlVoucher1.SetHeaderText("ccode", m_.gNumberFlags[0] != 0 ? std::string() : voucher.m_strVoucherNo);
    });
    Form_Resize();
}

// Mode 0 print, 1 preview, 2 export; the control's result, 0 for any other mode.
int FrmInfor::PrintVoucher(int mode) {
    auto conn = suite::OpenConnection(voucher.m_strConn);
    if (cboBill.ListIndex() < 0 || cboTemp.ListIndex() < 0 ||
        static_cast<size_t>(cboTemp.ListIndex()) >= m_arrTemplateIds.size())
        throw suite::Error(9, "下标越界: 没有打印模版");
    const std::string card = m_arrCardNumbers.at(static_cast<size_t>(cboBill.ListIndex()));
    const std::string templateId = m_arrTemplateIds[static_cast<size_t>(cboTemp.ListIndex())];
    std::vector<suite::TemplateItem> layout = m_objTemplate->GetTemplateData2(*conn, card, templateId);
    suite::Recordset fixed = m_objTemplate->GetFixedData(voucher.m_strConn, templateId);
    ctlVoucher1.PrintRequest = "GET";
    switch (mode) {
        case 0: return ctlVoucher1.DoPrint(layout, fixed, true);
        case 1: return ctlVoucher1.DoPreview(layout, fixed, true);
        case 2: return ctlVoucher1.DoExport(layout, fixed);
        default: return 0;
    }
}

void FrmInfor::ctlVoucher1_PrintSettingChange(const std::string& settings) {
    suite::LocalVoucherTemplate service(Log());
    std::string changed = settings;
    if (service.SaveDeviceCapabilities(entry::OpenSharedConnection(m_).ConnectionString(), ChosenTemplateId(),
                                       changed) != 0)
        Tell("打印设置保存失败");
}

}  // namespace quota
