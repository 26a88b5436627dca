/*
 * Runs the page setup dialog as text: ModalScreen prints the current values and ModalAction takes
 * one command line at a time. A `type` command changes setup_ through Type, `ok` copies setup_ to
 * chosen_ and closes, and `cancel` or `close` hides the dialog without touching chosen_. A command
 * that fails returns false, leaves the dialog open and puts the reason in refusal_.
 */
#include "suite/controls/print_settings_dialog.h"

#include <cstdio>

#include "suite/controls/forms.h"

namespace suite {
namespace {

// The least paper a page keeps between its margins, in mm.
constexpr double kLeastContent = 100;

// %g drops trailing zeros: 20 prints as "20" and 25.4 as "25.4".
std::string Mm(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// Why the margins are narrower than a printer prints or leave too little of the paper; empty when
// neither.
std::string MarginRefusal(const PageSetup& setup) {
    if (std::string narrow = NarrowMargins(setup); !narrow.empty()) return narrow;
    auto [width, height] = PaperSize(setup);
    // A remainder of exactly 100 mm passes. Upright A4 is 210 mm wide, so left and right margins
    // of 60 each leave 90 and are refused.
    if (width - setup.left - setup.right < kLeastContent || height - setup.top - setup.bottom < kLeastContent)
        return "页边距过大: " + setup.paper + (setup.landscape ? " 横向" : " 纵向") + " 纸 (" + Mm(width) + "×" +
               Mm(height) + " mm) 去掉页边距后不足 " + Mm(kLeastContent) + " mm";
    return {};
}

}  // namespace

PrintSettingsDialog::PrintSettingsDialog(PageSetup setup, std::vector<std::string> unread, std::string widened)
    : setup_(std::move(setup)), unread_(std::move(unread)), widened_(std::move(widened)) {}

std::string PrintSettingsDialog::ModalScreen() const {
    std::string s = "纸张 paper: " + setup_.paper + "  (A3 A4 A5 B5 Letter Legal)\n";
    s += std::string("方向 orientation: ") + (setup_.landscape ? "横向" : "纵向") + "  (横向 纵向)\n";
    s += "页边距 margins: 上 " + Mm(setup_.top) + " 右 " + Mm(setup_.right) + " 下 " + Mm(setup_.bottom) + " 左 " +
         Mm(setup_.left) + " mm  (上 右 下 左, 或一个值四边相同)\n";
    if (!unread_.empty()) {
        s += "存储的打印设置无法识别, 未采用:";
        for (const std::string& u : unread_) s += " " + u;
        s += "\n";
    }
    if (!widened_.empty()) s += widened_ + "\n";
    return s + "type 项目 值 | [确定 ok] [取消 cancel]";
}

bool PrintSettingsDialog::Type(const std::string& box, const std::string& value) {
    // Chinese labels map to the setting names; other input passes through unchanged, so the
    // English names work too.
    std::string name = box == "纸张" ? "paper" : box == "方向" ? "orientation" : box == "页边距" ? "margins" : box;
    if (name != "paper" && name != "orientation" && name != "margins") {
        refusal_ = "打印设置没有“" + box + "”这一项; 可填: 纸张 (paper), 方向 (orientation), 页边距 (margins)";
        return false;
    }
    // Changes are tried on a copy, so a refused value leaves setup_ as it was.
    PageSetup typed = setup_;
    if (!ApplyPageSetting(typed, name, value)) {
        refusal_ = name == "paper"         ? "纸张“" + value + "”不认识; 可选 A3, A4, A5, B5, Letter, Legal"
                   : name == "orientation" ? "方向“" + value + "”不认识; 可选 横向 或 纵向"
                                           : "页边距“" + value + "”不是 1、2 或 4 个 " + Mm(kLeastMargin) + " 到 100 的毫米数";
        return false;
    }
    // Only typed margins are checked against the paper here. A new paper or orientation may not
    // suit the old margins until those are typed as well, so `ok` checks the whole setup again.
    if (name == "margins") {
        refusal_ = MarginRefusal(typed);
        if (!refusal_.empty()) return false;
    }
    setup_ = typed;
    return true;
}

bool PrintSettingsDialog::ModalAction(const std::string& line) {
    const FormAction a = FormAction::Parse(line);
    // Cleared for each command, so an old reason does not outlive the next one.
    refusal_.clear();
    if (a.verb == "type") return Type(a.Arg(0), a.Rest(1));
    if (a.verb == "ok") {
        refusal_ = MarginRefusal(setup_);
        if (!refusal_.empty()) return false;
        chosen_ = setup_;
        visible_ = false;
        return true;
    }
    if (a.verb == "cancel" || a.verb == "close") {
        visible_ = false;
        return true;
    }
    refusal_ = "打印设置: type 项目 值, ok 或 cancel";
    return false;
}

}  // namespace suite
