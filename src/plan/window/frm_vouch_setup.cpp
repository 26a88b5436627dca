// Setting the plan window up: services, toolbar, card and template lists, the first voucher
// shown; applying a template; switching the template while a plan is added.
#include <exception>

#include "entry/numbering.h"
#include "entry/options.h"
#include "entry/text.h"
#include "plan/window/frm_vouch.h"
#include "suite/error.h"
#include "suite/services.h"
#include "suite/voucher_setup.h"
#include "suite/xml_document.h"

namespace plan {
namespace {

constexpr long kGridColour = 15724015;  // EFEFEF

// Steps that go on past their own failure: what a failed step would have set stays as it was.
template <class Step>
void TryStep(Step step) {
    try {
        step();
    } catch (const suite::Error&) {
    }
}

}  // namespace

void FrmVouch::Form_Load() {
    m_strLocateWhere.clear();
    m_.gCardNumber = kPlanCard;
    m_.gTemplateId.clear();
    m_.gTemplateText.clear();
    if (!m_.gLogin) throw suite::Error(91, "对象变量或 With 块变量未设置");

    Toolbar1.Buttons("cmakevouch").Visible = !entry::GetAccOption(m_, "603", "EQ").empty();
    Toolbar1.Buttons("localvouch").ButtonMenus("next").Text =
        entry::GetStOption(m_, "7245") == 0 ? "领料申请单" : "材料出库单";

    HXToolbar1.PortalObject = m_.gBusiness;
    if (m_.gBusiness) TagPlanToolbar(Toolbar1, *m_.gBusiness);
    HXToolbar1.BindToolbar(Toolbar1);
    HXToolbar1.SetToolbarStyle(2);

    voucher.m_strConn = m_.gLogin->HxDbName();
    m_oVoucherTemplate = std::make_unique<suite::LocalVoucherTemplate>(Log());
    m_oBillComponent = std::make_unique<suite::LocalBillComponent>(Log());
    suite::Connection& conn = entry::OpenSharedConnection(m_);
    m_oDataSource.SetLogin(m_.gLogin);
    suite::PrepareVoucherControl(ctlVoucher1, *m_oBillComponent, conn.ConnectionString(), m_.gLogin, Log(),
                                 m_.gSuite->Session().outputFolder);

    LoadCardList();
    if (cboBill.ListCount() > 0) cboBill.SetListIndex(0);
    LoadTemplateList("0");

    if (m_.gOpenMode != "申请") {
        DisableAllButHelp(Toolbar1);
        for (const char* key : {"print", "printview", "export", "lastpage", "locate", "refresh", "add", "perview", "next"})
            Toolbar1.Enable(key, true);
        // A missing option row reads as no option: the window opens empty.
        auto mode = conn.Scalar("select cvalue from accinformation where csysid = 'ST' and cname = 'VouchViewMode'");
        LoadTemplate();
        if (mode && mode->Text() == "Last")
            HXToolbar1_OnCommand(0, "lastpage", "");
        else
            SetVoucherData();
        ctlVoucher1.GetItem("pfiquantity", 1).Editable = false;
    } else {
        SetTB("over");
        LoadTemplate();
        SetVoucherData();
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
    auto imports = conn.Scalar("select count(*) from qv_std");
    Toolbar1.Buttons("planexport").Visible = imports && imports->Int() > 0;
    HXToolbar1.RefreshToolbar(true);
    LoadTemplateList("1");
    RegisterAuditHandler();
    ctlVoucher1.LayoutReady = true;
}

// Copying is offered for a stored plan shown while browsing.
void FrmVouch::SetCopyItem() {
    Toolbar1.Buttons("add").ButtonMenus("Copyvouch").Enabled =
        ctlVoucher1.VoucherState() == 0 && !HeadOrEmpty("ccode").empty();
}

bool FrmVouch::LoadCardList() {
    cboBill.Clear();
    m_aCardNumbers.clear();
    try {
        std::string sql;
        if (m_.gOpenMode != "申请" && !m_.gOpenMode.empty())
            sql = "select CardNumber, cCardName from Vouchers where cardnumber in ('24', '26', '88', '0413', '27', "
                  "'0412', '7201') order by AppName, CardNumber";
        else
            sql = "select CardNumber, cCardName from Vouchers where cardnumber = '7201'";
        auto conn = suite::OpenConnection(voucher.m_strConn);
        suite::Recordset rs = conn->Query(sql);
        for (; !rs.Eof(); rs.MoveNext()) {
            cboBill.AddItem(rs.Text("CardNumber") + "  " + rs.Text("cCardName"));
            m_aCardNumbers.push_back(rs.Text("CardNumber"));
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

// Mode "0" display templates, "1" print templates of the chosen card.
void FrmVouch::LoadTemplateList(const std::string& mode) {
    cboTemp.Clear();
    TryStep([&] {
        if (cboBill.ListIndex < 0) throw suite::Error(381, "没有选择单据");
        const std::string card = m_aCardNumbers.at(static_cast<size_t>(cboBill.ListIndex));
        auto conn = suite::OpenConnection(voucher.m_strConn);
        suite::Recordset rs = conn->Query(
            "select VT_ID, VT_Name, VT_CardNumber from VoucherTemplates where VT_CardNumber = ?"
            " and vt_templatemode = ? order by vt_templatemode, VT_ID",
            {card, static_cast<long long>(mode == "1" ? 1 : 0)});
        std::vector<std::string> ids;
        for (; !rs.Eof(); rs.MoveNext()) {
            cboTemp.AddItem(rs.Text("VT_ID") + "  " + rs.Text("VT_Name"));
            ids.push_back(rs.Text("VT_ID"));
        }
        m_aTemplateIds = std::move(ids);
    });
    TryStep([&] {
        if (cboTemp.ListCount() > 0) cboTemp.SetListIndex(0);
    });
    if (mode != "0") return;
    TryStep([&] {
        m_.gCardNumber = kPlanCard;
        if (!m_.gTemplateId.empty()) {
            // The template chosen last in any voucher window stays chosen.
            for (int i = 0; i < cboTemp.ListCount(); ++i)
                if (cboTemp.items[static_cast<size_t>(i)] == m_.gTemplateText) {
                    cboTemp.SetListIndex(i);
                    break;
                }
        } else if (cboTemp.ListIndex >= 0) {
            m_.gTemplateId = m_aTemplateIds.at(static_cast<size_t>(cboTemp.ListIndex));
        }
    });
}

// The chosen template's id: the list's text up to its first blank.
std::string FrmVouch::ChosenTemplateId() const {
    std::string text = cboTemp.Text();
    return text.substr(0, text.find(' '));
}

void FrmVouch::LoadTemplate() {
    auto conn = suite::OpenConnection(voucher.m_strConn);
    std::vector<suite::TemplateItem> items = m_oVoucherTemplate->GetTemplateData2(*conn, m_.gCardNumber, m_.gTemplateId);
    long colour1 = 0, colour2 = 0;
    m_oVoucherTemplate->Getrulecolor(*conn, colour1, colour2);

    ctlVoucher1.Visible = false;
    std::string preparation;
    ctlVoucher1.PrepareTemplate(preparation);
    ctlVoucher1.SetRuleColor(colour1, colour2);
    ctlVoucher1.SetTemplate(items);
    ctlVoucher1.Visible = true;
    ctlVoucher1.GridColor = kGridColour;

    m_oBillComponent->InitBill(entry::OpenSharedConnection(m_).ConnectionString(), "");
    ctlVoucher1.SetBillFormat(m_oBillComponent->GetBillFormat());

    const int quantities = entry::GetQtyDecimals(m_);
    for (const char* key : {"iquantity", "pfiquantity", "icurreq", "iusecurrent", "foutquantity", "fkoutquantity"})
        ctlVoucher1.SetDecimals(1, key, quantities);
    ctlVoucher1.SetDecimals(0, "currentquantity", quantities);
    const int pieces = entry::GetAaOption(m_, 42);
    for (const char* key : {"inum", "foutnum", "fkoutnum"}) ctlVoucher1.SetDecimals(1, key, pieces);
    ctlVoucher1.SetDecimals(1, "iinvexchrate", entry::GetAaOption(m_, 43));
    const int prices = entry::GetAaOption(m_, 20);
    for (const char* key : {"tcost", "pcost"}) ctlVoucher1.SetDecimals(1, key, prices);
    for (const char* key : {"tprice", "pprice"}) ctlVoucher1.SetDecimals(1, key, 2);
    KeepApprovedQuantityReadOnly();
}

// The approved quantity is entered only by approving quantities, whatever the template says.
void FrmVouch::KeepApprovedQuantityReadOnly() {
    TryStep([&] { ctlVoucher1.GetItem("pfiquantity", 1).Editable = false; });
}

// The columns of the two plan views as an empty voucher, as "add" shows it.
void FrmVouch::EmptyPlanIntoControl() {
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
    if (ctlVoucher1.VoucherState() != 2) {
        Form_Resize();
        return;
    }
    const std::string id = ChosenTemplateId();
    TryStep([&] { ctlVoucher1.SetHeaderText("vt_id", id); });
    m_.gCardNumber = kPlanCard;
    m_.gTemplateId = id;
    m_.gTemplateText = cboTemp.Text();
    TryStep([&] { LoadTemplate(); });
    TryStep([&] { EmptyPlanIntoControl(); });
    const suite::Login& login = *m_.gLogin;
    TryStep([&] { ctlVoucher1.SetHeaderText("cmaker", login.cUserName()); });
    TryStep([&] { ctlVoucher1.SetHeaderText("bappend", "否"); });
    TryStep([&] { ctlVoucher1.SetHeaderText("ddate", login.curdate()); });
    TryStep([&] { ctlVoucher1.EnableHeaderItem("ccode", false); });
    KeepApprovedQuantityReadOnly();
    ctlVoucher1.SetVoucherState(2);
    TryStep([&] { ctlVoucher1.GetVoucherDom(voucher.m_domHead, voucher.m_domBody); });
    if (!entry::GetNewVoucherNO(m_, voucher.m_domHead, kPlanCard, voucher.m_strErr, voucher.m_strNewCode, false))
        return;
    TryStep([&] {
        ctlVoucher1.EnableHeaderItem("ccode", true);
        ctlVoucher1.SetHeaderText("ccode", m_.gNumberFlags[0] == -1 ? std::string() : voucher.m_strNewCode);
    });
    Form_Resize();
}

// Sizes and positions mean nothing headless.
void FrmVouch::Form_Resize() {}

}  // namespace plan
