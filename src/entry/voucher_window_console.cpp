// A voucher window as the console shows it, and the person's actions on it: buttons, hot keys,
// header items, cells, lines and references.
#include <filesystem>
#include <sstream>

#include "entry/console_actions.h"
#include "entry/voucher_window.h"
#include "suite/base/error.h"

namespace entry {
std::string VoucherWindow::StateText() const {
    switch (Ctl().VoucherState()) {
        case suite::kVoucherEditing: return "修改";
        case suite::kVoucherAdding: return "增加";
        default: return "浏览";
    }
}

std::string VoucherWindow::Draw() const {
    std::ostringstream out;
    out << "[" << Caption() << "] " << StateText() << "\n";
    out << HXToolbar1.Draw();
    out << "模版: " << (cboTemp.Text().empty() ? "-" : cboTemp.Text()) << "\n";
    // Only the last entry of the printed list is named, and by its file name alone, without the
    // folder. Before the first print or export the line is left out.
    if (!Ctl().Printed().empty())
        out << "输出: " << std::filesystem::path(Ctl().Printed().back().path).filename().string() << "\n";
    out << Ctl().Draw();
    return out.str();
}

std::string VoucherWindow::HotKeyRefusal(const std::string& name, const std::string& meant) const {
    if (meant.empty())
        return "按键 " + name + " 在窗口“" + Caption() + "”没有功能; 热键见帮助 (F1), 按钮用 press";
    // Del runs whatever its button's state, but only on a stored voucher being browsed.
    if (meant == "del")
        return "按键 " + name + " (删除) 只在浏览已保存的单据时可用; 正在编辑时先保存或放弃";
    // Other commands depend on their buttons, so the toolbar itself gives the reason.
    return "按键 " + name + ": " + HXToolbar1.Refusal(meant);
}

// Carries out one console action by its verb. Input that the window refuses in the key, head and
// cell branches is thrown as suite::Error before the value or stroke reaches the control, so a
// refused action ends with a reason instead of doing nothing.
void VoucherWindow::Act(const suite::FormAction& a) {
    m_.session.Require({SessionMember::Ui});
    suite::Ui& ui = *m_.session.ui;
    if (a.verb == "press") {
        PressButton(HXToolbar1, a);
    } else if (a.verb == "key") {
        const suite::KeyStroke key = KeyOf(a);
        std::string meant;
        // Form_KeyDown silently ignores a stroke without a runnable command, so the stroke is
        // asked about first. `meant` separates the two refusals: still empty, the key stands for
        // no command; filled, its command cannot run now.
        if (!HotKeyCommandOf(key.KeyCode, key.Shift, &meant)) throw suite::Error(-1, HotKeyRefusal(a.Arg(0), meant));
        Form_KeyDown(key.KeyCode, key.Shift);
    } else if (a.verb == "head") {
        const std::string key = Ctl().NamedKey(0, a.Arg(0));
        // An empty reason means the item may be typed into; otherwise the reason is wrapped into
        // the error for this item.
        const std::string why = Ctl().HeaderRefusal(key);
        if (!why.empty()) throw suite::Error(-1, Ctl().TypingRefused(0, 0, key, why));
        Ctl().UserEditHeader(key, a.Rest(1));
    } else if (a.verb == "cell") {
        const int line = ActionNumber(a.Arg(0), "行号");
        const std::string key = Ctl().NamedKey(1, a.Arg(1));
        // A cell typed on another line makes that line current first: its locks are that line's.
        if (Ctl().VoucherState() != suite::kVoucherBrowsing && line >= 1 && line <= Ctl().BodyRowCount())
            Ctl().UserSelectLine(line);
        // Asked after the line was selected, since the answer depends on the current line. A line
        // number outside the body skips the selection and arrives here unchanged.
        const std::string why = Ctl().CellRefusal(line, key);
        if (!why.empty()) throw suite::Error(-1, Ctl().TypingRefused(1, line, key, why));
        Ctl().UserEditCell(line, key, a.Rest(2));
    } else if (a.verb == "line") {
        Ctl().UserSelectLine(ActionNumber(a.Arg(0), "行号"));
    } else if (a.verb == "refer" && a.Arg(0) == "head") {
        Ctl().UserReferHeader(Ctl().NamedKey(0, a.Arg(1)), ui);
    } else if (a.verb == "refer" && a.Arg(0) == "cell") {
        Ctl().UserReferCell(ActionNumber(a.Arg(1), "行号"), Ctl().NamedKey(1, a.Arg(2)), ui);
    } else if (a.verb == "printset") {
        PrintSettings();
    } else if (a.verb == "buttons") {
        ExpectButtons(HXToolbar1, a);
    } else if (!ActOwn(a)) {
        // The window's own actions are tried first; a verb that ActOwn does not take goes on to
        // the base form.
        suite::Form::Act(a);
    }
}

}  // namespace entry
