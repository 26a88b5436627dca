#include "plan/window/frm_vouch.h"

#include "entry/notify.h"
#include "entry/workflow_checks.h"
#include "entry/xml_rows.h"
#include "suite/error.h"
#include "suite/services.h"
#include "suite/xml_document.h"

namespace plan {

// ---- drop-down lists ---------------------------------------------------------------------------

void DropDownList::Clear() {
    items.clear();
    ListIndex = -1;
}

void DropDownList::SetListIndex(int index) {
    if (index < -1 || index >= ListCount()) throw suite::Error(380, "属性值无效: " + std::to_string(index));
    ListIndex = index;
    if (Click) Click();
}

std::string DropDownList::Text() const { return ListIndex >= 0 ? items[static_cast<size_t>(ListIndex)] : std::string(); }

// ---- the audit message handler --------------------------------------------------------------

class FrmVouch::AuditHandler : public suite::PortalMessageHandler {
public:
    explicit AuditHandler(FrmVouch& window) : window_(window) { owner = &window; }
    void ReceiveMessage(const std::string& sender, const std::string& sMessage) override {
        window_.m_mht_ReceiveMessage(sender, sMessage);
    }

private:
    FrmVouch& window_;
};

void FrmVouch::RegisterAuditHandler() {
    m_mht = std::make_unique<AuditHandler>(*this);
    m_mht->MessageType = "DocAuditComplete";
    if (m_.gBusiness) m_.gBusiness->RegisterMessageHandler(*m_mht);
}

void FrmVouch::UnregisterAuditHandler() {
    if (m_mht && m_.gBusiness) m_.gBusiness->UnregisterMessageHandler(*m_mht);
}

// An audit ended somewhere: the plan shown is read again, but a plan being typed is left alone.
void FrmVouch::m_mht_ReceiveMessage(const std::string&, const std::string&) {
    if (ctlVoucher1.VoucherState() != 0) return;
    HXToolbar1_OnCommand(0, "refresh", "");
}

// ---- the window --------------------------------------------------------------------------------

FrmVouch::FrmVouch(entry::ModuleState& m)
    : VoucherForm(m), voucher(m, *this), ctlVoucher1(voucher.ctlVoucher1), rules(m, voucher) {
    BuildPlanToolbar(Toolbar1);
    cboTemp.Click = [this] { cboTemp_Click(); };
    HXToolbar1.OnCommand = [this](int enumType, const std::string& button, const std::string& item) {
        HXToolbar1_OnCommand(enumType, button, item);
    };
    // The entry rules answer the control's edit, reference, line and mouse events; a right click
    // over a line shows the lines' menu with the states the rules gave it.
    rules.PopupMenu = [this] { PopupMenuRight(rules.menu_right.Entries()); };
    rules.Attach();
    ctlVoucher1.events.PrintSettingChange = [this](const std::string& settings) {
        ctlVoucher1_PrintSettingChange(settings);
    };
}

FrmVouch::~FrmVouch() = default;

void FrmVouch::SetVoucherData() { voucher.SetVoucherData(); }

void FrmVouch::RunCommand(const std::string& key) { HXToolbar1_OnCommand(0, key, ""); }

std::string FrmVouch::HeadOrEmpty(const std::string& key) const {
    try {
        return ctlVoucher1.headerText(key);
    } catch (const suite::Error&) {
        return {};  // no voucher shown yet: the control knows no columns
    }
}

std::string FrmVouch::ShownId() const {
    const pugi::xml_document& head = ctlVoucher1.HeaderDom();
    return suite::RowAt(head, 0) ? entry::GetRowValue(head, "id") : std::string();
}

void FrmVouch::Tell(const std::string& text, suite::MsgIcon icon) {
    if (!m_.gUi) throw suite::Error(91, "对象变量或 With 块变量未设置");
    m_.gUi->MessageBox(text, "提示", icon, suite::MsgButtons::Ok);
}

suite::CallLog& FrmVouch::Log() const {
    if (!m_.gSuite) throw suite::Error(91, "对象变量或 With 块变量未设置");
    return m_.gSuite->Log();
}

bool FrmVouch::WorkflowOn() { return entry::IsPlanWorkflowOn(m_); }

void RegisterWindows(entry::WindowRegistry& registry) {
    registry.Register(kPlanWindowKey, false, [](entry::ModuleState& m) { return std::make_shared<FrmVouch>(m); });
}

}  // namespace plan
