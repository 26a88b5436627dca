// Setting a voucher window up: the template and bill services, the card and template lists,
// a template onto the control; printing through the chosen print template, and the print
// settings a person changed going back into it.
#include <cstdio>
#include <exception>

#include "entry/rules_support.h"
#include "entry/voucher_window.h"
#include "suite/base/error.h"
#include "suite/services/services.h"
#include "suite/controls/voucher_setup.h"

namespace entry {
namespace {

constexpr long kGridColour = 15724015;  // EFEFEF

using rules::Step;

}  // namespace

// Must run after BindControl, because Ctl() dereferences the bound control, and before a template
// is applied or a voucher printed, because those use m_oVoucherTemplate and m_oBillComponent
// without a check.
void VoucherWindow::PrepareVoucherServices() {
    m_oVoucherTemplate = std::make_unique<suite::LocalVoucherTemplate>(Log());
    m_oBillComponent = std::make_unique<suite::LocalBillComponent>(Log());
    m_oDataSource.SetLogin(m_.session.login);
    suite::PrepareVoucherControl(Ctl(), *m_oBillComponent, OpenSharedConnection(m_.session).ConnectionString(),
                                 m_.session.login, Log(), m_.session.services->Session().outputFolder);
}

bool VoucherWindow::LoadCardList(const std::string& sql, const suite::Params& params) {
    // Entry i of cboBill belongs to m_aCardNumbers[i], so both are cleared and filled together. A
    // read that fails midway leaves the cards read so far and returns false.
    cboBill.Clear();
    m_aCardNumbers.clear();
    try {
        auto conn = suite::OpenConnection(LoadConnectionText());
        suite::Recordset rs = conn->Query(sql, params);
        for (; !rs.Eof(); rs.MoveNext()) {
            cboBill.AddItem(rs.Text("CardNumber") + "  " + rs.Text("cCardName"));
            m_aCardNumbers.push_back(rs.Text("CardNumber"));
        }
        // The first card becomes the chosen one, since LoadTemplateList and PrintVoucher need a
        // chosen card.
        if (cboBill.ListCount() > 0) cboBill.SetListIndex(0);
        return true;
    } catch (const suite::Error& e) {
        // Without a user interface the failure shows only in the return value.
        if (m_.session.ui)
            m_.session.ui->MessageBox(std::to_string(e.Number()) + " " + e.Description(), "错误", suite::MsgIcon::Critical,
                               suite::MsgButtons::Ok);
        return false;
    }
}

void VoucherWindow::LoadTemplateList(const std::string& mode) {
    cboTemp.Clear();
    Step([&] {
        // Checked before the cast below, where an index of -1 would turn into a huge unsigned
        // number.
        if (cboBill.ListIndex() < 0) throw suite::Error(381, "没有选择单据");
        const std::string card = m_aCardNumbers.at(static_cast<size_t>(cboBill.ListIndex()));
        auto conn = suite::OpenConnection(LoadConnectionText());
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
    Step([&] {
        if (cboTemp.ListCount() > 0) cboTemp.SetListIndex(0);
    });
    // Print templates leave the module's remembered choice alone; the rest concerns display
    // templates only.
    if (mode != "0") return;
    Step([&] {
        m_.voucherTemplate.card = traits_.card;
        // The remembered text is looked for in the new list, and when found it stays chosen.
        // Otherwise the first entry, chosen above, becomes the remembered one: with "12  A"
        // remembered and only "30  B" listed, the id becomes "30".
        if (!m_.voucherTemplate.id.empty() && cboTemp.SetText(m_.voucherTemplate.text)) return;
        if (cboTemp.ListIndex() >= 0) {
            m_.voucherTemplate.id = m_aTemplateIds.at(static_cast<size_t>(cboTemp.ListIndex()));
            m_.voucherTemplate.text = cboTemp.Text();
        }
    });
}

std::string VoucherWindow::ChosenTemplateId() const {
    // Entries are built as id, two blanks, name, so "131  Plan" gives "131". A text without a
    // blank is returned whole, and an empty list gives an empty id.
    const std::string text = cboTemp.Text();
    return text.substr(0, text.find(' '));
}

void VoucherWindow::ApplyTemplate(const std::string& card, const std::string& templateId) {
    auto conn = suite::OpenConnection(LoadConnectionText());
    // Layout and colours are read before the control is hidden, so an error while reading them
    // leaves it visible with its former template.
    std::vector<suite::TemplateItem> items = m_oVoucherTemplate->GetTemplateData2(*conn, card, templateId);
    long colour1 = 0, colour2 = 0;
    m_oVoucherTemplate->Getrulecolor(*conn, colour1, colour2);

    Ctl().Visible = false;
    std::string preparation;
    Ctl().PrepareTemplate(preparation);
    Ctl().SetRuleColor(colour1, colour2);
    Ctl().SetTemplate(items);
    Ctl().Visible = true;
    Ctl().GridColor = kGridColour;

    // The formats are fetched only after InitBill has run on the shared connection, and they go
    // onto the control after its new layout.
    m_oBillComponent->InitBill(OpenSharedConnection(m_.session).ConnectionString(), "");
    Ctl().SetBillFormat(m_oBillComponent->GetBillFormat());
}

int VoucherWindow::PrintVoucher(int mode) {
    const std::string connText = LoadConnectionText();
    auto conn = suite::OpenConnection(connText);
    // Besides the two selections, the template index is checked against the id list, because
    // m_aTemplateIds is read below without a bounds check. The error thrown here is shown to the
    // person when the print was started through the toolbar's handler.
    if (cboBill.ListIndex() < 0 || cboTemp.ListIndex() < 0 ||
        static_cast<size_t>(cboTemp.ListIndex()) >= m_aTemplateIds.size())
        throw suite::Error(9, "没有打印模版: 请先选择单据格式和打印模版");
    const std::string card = m_aCardNumbers.at(static_cast<size_t>(cboBill.ListIndex()));
    const std::string templateId = m_aTemplateIds[static_cast<size_t>(cboTemp.ListIndex())];
    std::vector<suite::TemplateItem> layout = m_oVoucherTemplate->GetTemplateData2(*conn, card, templateId);
    suite::Recordset fixed = m_oVoucherTemplate->GetFixedData(connText, templateId);
    Ctl().PrintRequest = "GET";
    return suite::RenderVoucher(Ctl(), mode, layout, fixed, m_.session.ui.get());
}

// The settings go into whatever template the list shows, display templates included.
void VoucherWindow::ctlVoucher1_PrintSettingChange(const std::string& settings) {
    suite::LocalVoucherTemplate service(Log());
    std::string changed = settings;
    // A result of 0 means saved. The flag is kept as a member because PrintSettings reads it after
    // its dialog returns.
    printSettingsSaved_ =
        service.SaveDeviceCapabilities(OpenSharedConnection(m_.session).ConnectionString(), ChosenTemplateId(), changed) == 0;
    if (!printSettingsSaved_) Tell("打印设置保存失败");
}

void VoucherWindow::PrintSettings() {
    m_.session.Require({SessionMember::Ui});
    const std::string templateId = ChosenTemplateId();
    if (templateId.empty()) throw suite::Error(9, "没有打印模版: 请先选择单据格式和打印模版");
    suite::Recordset fixed = m_oVoucherTemplate->GetFixedData(LoadConnectionText(), templateId);
    // Cleared before the dialog and set by ctlVoucher1_PrintSettingChange when the control reports
    // changed settings. If the dialog ends without a successful save, the flag is still false and
    // no notice appears.
    printSettingsSaved_ = false;
    if (!suite::ShowPrintSettings(Ctl(), fixed, *m_.session.ui) || !printSettingsSaved_) return;
    std::vector<std::string> unread;
    // The fixed data is read again after the save, so the notice shows what the template now
    // holds, not what the dialog was opened with.
    const suite::PageSetup setup = suite::VoucherPageSetup(m_oVoucherTemplate->GetFixedData(LoadConnectionText(), templateId), unread);
    char margins[96];
    // %g drops trailing zeros: margins of 10.0 and 12.5 appear as "10" and "12.5". The order top,
    // right, bottom, left matches the labels in the notice.
    std::snprintf(margins, sizeof margins, "%g %g %g %g", setup.top, setup.right, setup.bottom, setup.left);
    // The template by its name, the list's text after the id.
    const std::string text = cboTemp.Text();
    // For "131  Plan" the search starts at position 3, behind the id, and finds the name at 5. An
    // entry without a name is shown with its whole text.
    const size_t name = text.find_first_not_of(' ', templateId.size());
    m_.session.ui->Notice("打印设置已存入打印模版“" + (name == std::string::npos ? text : text.substr(name)) + "”: " +
                          setup.paper +
                          (setup.landscape ? " 横向" : " 纵向") + ", 页边距 (上 右 下 左) " + margins + " mm");
}

}  // namespace entry
