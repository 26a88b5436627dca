#include "plan/window/frm_vouch.h"

#include "db/right_ids.h"
#include "entry/notify.h"
#include "entry/workflow_checks.h"
#include "db/workflow_states.h"
#include "entry/xml_rows.h"
#include "suite/base/error.h"
#include "suite/services/services.h"
#include "suite/db/xml_document.h"

namespace plan {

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
    if (m_.session.business) m_.session.business->RegisterMessageHandler(*m_mht);
}

void FrmVouch::UnregisterAuditHandler() {
    if (m_mht && m_.session.business) m_.session.business->UnregisterMessageHandler(*m_mht);
}

// An audit ended somewhere: the plan shown is read again, but a plan being typed is left alone.
void FrmVouch::m_mht_ReceiveMessage(const std::string&, const std::string&) {
    if (ctlVoucher1.VoucherState() != suite::kVoucherBrowsing) return;
    HXToolbar1_OnCommand(0, "refresh", "");
}

// ---- the window --------------------------------------------------------------------------------

FrmVouch::FrmVouch(entry::ModuleState& m)
    : VoucherWindow(m, {kPlanCard,
                        {db::right::kPlan, db::right::kPlanAdd, db::right::kPlanEdit, db::right::kPlanDelete},
                        "Tavrel单.htm",
                        "plan"}),
      voucher(m, *this),
      ctlVoucher1(voucher.ctlVoucher1),
      rules(m, voucher) {
    BindControl(ctlVoucher1);
    BuildPlanToolbar(Toolbar1);
    // The entry rules answer the control's edit, reference, line and mouse events; a right click
    // over a line shows the lines' menu with the states the rules gave it.
    rules.PopupMenu = [this] { PopupMenuRight(rules.menu_right.Entries()); };
    rules.Attach();
}

FrmVouch::~FrmVouch() = default;

void FrmVouch::SetVoucherData() { voucher.SetVoucherData(Opening()); }

void FrmVouch::RunCommand(const std::string& key) { HXToolbar1_OnCommand(0, key, ""); }

std::string FrmVouch::ShownId() const {
    const pugi::xml_document& head = ctlVoucher1.HeaderDom();
    return suite::RowAt(head, 0) ? entry::GetRowValue(head, "id") : std::string();
}

// A plan submitted under a flow stays in it until the flow ends, even where no flow is released for
// the year now (one submitted last year, or before the release was taken back).
bool FrmVouch::WorkflowOn() {
    const std::string controlled = HeadOrEmpty("iswfcontrolled"), state = HeadOrEmpty("iverifystate");
    const bool shownInFlow = db::flow::Is(controlled, db::flow::kControlled) && !state.empty() &&
                             !db::flow::Is(state, db::flow::kNotSubmitted);
    return shownInFlow || entry::IsPlanWorkflowOn(m_.session);
}

void RegisterWindows(entry::WindowRegistry& registry) {
    registry.Register(kPlanWindowKey, false, [](entry::ModuleState& m) { return std::make_shared<FrmVouch>(m); });
}

}  // namespace plan
