// The plan window from the keyboard and the mouse: its own hot keys, the lines' context menu with
// the demand-date copy, and what it lets go when it closes.
#include "db/right_ids.h"
#include "entry/command_right.h"
#include "entry/notify.h"
#include "entry/text.h"
#include "plan/window/frm_vouch.h"
#include "suite/base/error.h"

namespace plan {

std::optional<std::string> FrmVouch::HotKeyCommandOf(int KeyCode, int Shift, std::string* meant) const {
    const bool browsingShownPlan = ctlVoucher1.VoucherState() == suite::kVoucherBrowsing && !HeadOrEmpty("id").empty();
    return HotKeyCommand(KeyCode, Shift, Toolbar1, browsingShownPlan, meant);
}

void FrmVouch::ForgetVoucher() {
    try {
        voucher.m_domHead.reset();
        voucher.m_domBody.reset();
        UnregisterAuditHandler();
    } catch (const suite::Error&) {
        // the window is going: nothing is left to keep
    }
}

// ---- the lines' context menu -----------------------------------------------------------------

void FrmVouch::PopupMenuRight(const std::vector<suite::MenuEntry>& entries) {
    m_.session.Require({entry::SessionMember::Ui});
    std::optional<std::string> chosen = m_.session.ui->ContextMenu(entries);
    if (!chosen) return;
    if (*chosen == "menu_editdate") {
        menu_editdate_Click();
    } else if (*chosen == "rowclose" || *chosen == "rowopen") {
        // A line is closed or opened under the right that closes and opens the whole plan.
        entry::CommandRight right(m_.session, db::right::kPlanCloseOpen);
        if (!right.Claim()) return;
        if (*chosen == "rowclose") voucher.CloseCurrentLine();
        else voucher.OpenCurrentLine();
    }
}

// The current line's demand date onto every line with an inventory item.
void FrmVouch::menu_editdate_Click() {
    SetDueDateOfLines([this](int line) { return !ctlVoucher1.bodyText(line, "cinvcode").empty(); });
}

}  // namespace plan
