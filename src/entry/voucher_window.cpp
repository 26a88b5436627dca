// The frame of a voucher window: the command handler with the commands every voucher has, the
// hot keys, closing and unloading, and the small helpers.
#include "entry/voucher_window.h"

#include <filesystem>

#include "entry/command_right.h"
#include "entry/notify.h"
#include "entry/record_checks.h"
#include "suite/base/error.h"
#include "suite/controls/edit_question.h"
#include "suite/db/database.h"
#include "suite/files/output_file.h"
#include "suite/services/services.h"

namespace entry {

VoucherWindow::VoucherWindow(ModuleState& m, VoucherWindowTraits traits) : VoucherForm(m), traits_(std::move(traits)) {
    cboTemp.Click = [this] { cboTemp_Click(); };
    HXToolbar1.OnCommand = [this](int enumType, const std::string& button, const std::string& item) {
        HXToolbar1_OnCommand(enumType, button, item);
    };
}

void VoucherWindow::BindControl(suite::VoucherControl& control) {
    control_ = &control;
    control.OutputStem = traits_.fileStem;
    control.events.PrintSettingChange = [this](const std::string& settings) {
        ctlVoucher1_PrintSettingChange(settings);
    };
}

void VoucherWindow::HXToolbar1_OnCommand(int, const std::string& cButtonId, const std::string& cMenuId) {
    try {
        Dispatch(cButtonId, cMenuId);
    } catch (const suite::UnexpectedPrompt&) {
        throw;  // a person's answer that does not fit is no failure of the command
    } catch (const suite::DbError& e) {
        // A full disk is no read failure: it is said as what it is.
        if (e.IsDiskFull()) Notify(m_.session, TranslateDbError(m_.errorTexts, e.what()));
        else NotifyWithReason(m_, "单据读取数据错误!", e.what());
    } catch (const suite::Error& e) {
        // A print or an export that could not be written says which file and why, in one sentence
        // of its own: no data was being read.
        if (e.Number() == suite::kOutputFailed) Notify(m_.session, e.what());
        else NotifyWithReason(m_, "单据读取数据错误!", e.what());
    } catch (const std::exception& e) {
        NotifyWithReason(m_, "单据读取数据错误!", e.what());
    }
}

void VoucherWindow::Dispatch(const std::string& cButtonId, const std::string& cMenuId) {
    if (MenuItemCommand(cMenuId)) return;
    std::map<std::string, Command> commands = {
        {"help", [this] { Help(); }},
        {"mb",
         [this] {
             LoadTemplate();
             ReloadVoucher();
             Form_Resize();
         }},
        {"add", [this] { AddVoucher(); }},
        {"save", [this] { SaveVoucher(); }},
        {"del", [this] { DeleteCommand(); }},
        {"edit", [this] { EditVoucher(); }},
        {"check", [this] { CheckCommand(); }},
        {"uncheck", [this] { UncheckCommand(); }},
        {"addarow", [this] { Ctl().AddLine(); }},
        {"deletearow", [this] { Ctl().RemoveLine(); }},
        {"refresh", [this] { Refresh(); }},
        {"firstpage", [this] { Browse("firstpage"); }},
        {"prepage", [this] { Browse("prepage"); }},
        {"nextpage", [this] { Browse("nextpage"); }},
        {"lastpage", [this] { Browse("lastpage"); }},
        {"back", [this] { BackVoucher(); }},
        {"print", [this] { PrintVoucher(0); }},
        {"printview", [this] { PrintVoucher(1); }},
        {"export", [this] { PrintVoucher(2); }},
        {"locate", [this] { LocateVoucher(); }},
    };
    AddOwnCommands(commands);
    auto found = commands.find(cButtonId);
    if (found != commands.end()) found->second();
}

void VoucherWindow::Help() {
    m_.session.Require({SessionMember::Login, SessionMember::Services});
    std::filesystem::path file = std::filesystem::path(m_.session.login->GetIstallPath()) / "help" / "XJ.HELP.CHM";
    m_.session.services->Help().ShowTopic(this, file.string(), 0, traits_.helpTopic);
}

void VoucherWindow::SetDueDateOfLines(const std::function<bool(int line)>& takes) {
    suite::VoucherControl& ctl = Ctl();
    if (ctl.VoucherState() == suite::kVoucherBrowsing) return;
    if (!AskYesNo(m_.session, "批改需求日期将按选择行记录的需求日期进行,确认批改吗?")) return;
    const bool dated = ctl.BodyColumnOf("dduedate") > 0;
    const std::string date = dated && ctl.row() >= 1 ? ctl.bodyText(ctl.row(), "dduedate") : std::string();
    if (date.empty()) return Notify(m_.session, "选择行记录需求日期不能为空!");
    for (int line = 1; line <= ctl.BodyRowCount(); ++line)
        if (takes(line)) ctl.SetBodyText(line, "dduedate", date);
}

void VoucherWindow::Form_KeyDown(int KeyCode, int Shift) {
    if (std::optional<std::string> command = HotKeyCommandOf(KeyCode, Shift, nullptr))
        HXToolbar1_OnCommand(0, *command, "");
}

void VoucherWindow::ExitForm(int16_t& Cancel, int16_t&) {
    if (Ctl().VoucherState() != suite::kVoucherBrowsing) {
        m_.session.Require({SessionMember::Ui});
        // A save that did not finish, or "cancel", keeps the edit on screen.
        if (!suite::MayLeaveEdit(*m_.session.ui, Ctl(), [this] { HXToolbar1_OnCommand(0, "save", ""); })) {
            Cancel = 3;
            return;
        }
    }
    ForgetVoucher();
    Unload();
    Cancel = 0;
}

void VoucherWindow::Form_Unload() {
    opening_ = {};
    // A voucher left being edited (closed without saving) gives its rights back with the window.
    for (const std::string& right : traits_.editRights) ReleaseRight(m_.session, right);
    HXToolbar1.PortalObject.reset();
}

std::string VoucherWindow::HeadOrEmpty(const std::string& key) const {
    try {
        return Ctl().headerText(key);
    } catch (const suite::Error&) {
        return {};  // no voucher shown yet: the control knows no items
    }
}

void VoucherWindow::Tell(const std::string& text, suite::MsgIcon icon) {
    m_.session.Require({SessionMember::Ui});
    m_.session.ui->MessageBox(text, "提示", icon, suite::MsgButtons::Ok);
}

suite::CallLog& VoucherWindow::Log() const {
    m_.session.Require({SessionMember::Services});
    return m_.session.services->Log();
}

}  // namespace entry
