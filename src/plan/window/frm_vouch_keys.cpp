// The plan window from the keyboard and the mouse: hot keys, the lines' context menu with the
// demand-date copy, and closing the window.
#include "entry/command_right.h"
#include "entry/notify.h"
#include "entry/text.h"
#include "plan/window/frm_vouch.h"
#include "suite/error.h"

namespace plan {

void FrmVouch::Form_KeyDown(int KeyCode, int Shift) {
    const bool browsingShownPlan = ctlVoucher1.VoucherState() == 0 && !HeadOrEmpty("id").empty();
    std::optional<std::string> command = HotKeyCommand(KeyCode, Shift, Toolbar1, browsingShownPlan);
    if (command) HXToolbar1_OnCommand(0, *command, "");
}

void FrmVouch::ExitForm(int16_t& Cancel, int16_t&) {
    if (ctlVoucher1.VoucherState() != 0) {
        if (!m_.gUi) throw suite::Error(91, "对象变量或 With 块变量未设置");
        suite::MsgAnswer answer = m_.gUi->MessageBox("是否保存对当前单据的编辑？", "提示", suite::MsgIcon::Question,
                                                     suite::MsgButtons::YesNoCancel);
        if (answer == suite::MsgAnswer::Yes) {
            HXToolbar1_OnCommand(0, "save", "");
            if (ctlVoucher1.VoucherState() != 0) {
                Cancel = 3;  // the save did not finish: the edit stays on screen
                return;
            }
        } else if (answer != suite::MsgAnswer::No) {
            Cancel = 3;
            return;
        }
    }
    try {
        voucher.m_domHead.reset();
        voucher.m_domBody.reset();
        UnregisterAuditHandler();
    } catch (const suite::Error&) {
    }
    Unload();
}

void FrmVouch::Form_Unload() {
    m_.gOpenMode.clear();
    for (const char* right : {"ST093300", "ST093301", "ST093302", "ST093303"})
        entry::ReleaseRight(m_, right);
    HXToolbar1.PortalObject.reset();
}

// ---- the lines' context menu -----------------------------------------------------------------

void FrmVouch::PopupMenuRight(const std::vector<suite::MenuEntry>& entries) {
    if (!m_.gUi) throw suite::Error(91, "对象变量或 With 块变量未设置");
    std::optional<std::string> chosen = m_.gUi->ContextMenu(entries);
    if (!chosen) return;
    if (*chosen == "menu_editdate") {
        menu_editdate_Click();
    } else if (*chosen == "rowclose") {
        voucher.CloseCurrentLine();
    } else if (*chosen == "rowopen") {
        voucher.OpenCurrentLine();
    }
}

// The current line's demand date onto every line with an inventory item.
void FrmVouch::menu_editdate_Click() {
    if (ctlVoucher1.VoucherState() == 0) return;
    if (!entry::AskYesNo(m_, "批改需求日期将按选择行记录的需求日期进行,确认批改吗?")) return;
    const std::string date = ctlVoucher1.bodyText(ctlVoucher1.row(), "dduedate");
    if (date.empty()) {
        entry::Notify(m_, "选择行记录需求日期不能为空!");
        return;
    }
    for (int line = 1; line <= ctlVoucher1.BodyRowCount(); ++line)
        if (!ctlVoucher1.bodyText(line, "cinvcode").empty()) ctlVoucher1.SetBodyText(line, "dduedate", date);
}

}  // namespace plan
