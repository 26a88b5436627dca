/*
 * Runs the command loop over a set of named stations. Run reads and checks a line and hands it to
 * Execute, which finds the command's row and calls its method on the current station; where the
 * method can change the window, it ends by printing the window if that differs from lastScreen_.
 * Failures rise as exceptions to Run, which prints them and ends a script with 1. Output goes
 * through out_, whose record lets RunWindowAction notice silence and fills lastOutput_ for later
 * expectations.
 */
#include "app/console.h"

#include <sstream>

#include "app/account_decimals.h"
#include "app/approver.h"
#include "app/host_documents.h"
#include "app/item_keys.h"
#include "app/menu_list.h"
#include "app/stored_rows.h"
#include "suite/base/error.h"
#include "suite/base/text_encoding.h"
#include "suite/console/help_text.h"
#include "suite/controls/forms.h"
#include "suite/controls/list_columns.h"
#include "suite/controls/list_control.h"
#include "suite/controls/voucher_control.h"

namespace app {
namespace {

// At most nine digits are taken, so the largest value, 999999999, fits a 32-bit int and std::stoi
// cannot throw. A sign or a blank is refused; "0" passes.
int LineNumber(const std::string& text) {
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        throw suite::Error(-1, "行号应为数字: " + text);
    return std::stoi(text);
}

// What the window shows at "head KEY" or "cell LINE KEY": a voucher's item or cell, or a list's cell.
std::string ShownAt(const suite::Form& form, const suite::FormAction& a) {
    const suite::VoucherControl* voucher = form.ShownVoucher();
    const suite::ListControl* list = form.ShownList();
    if (a.Arg(0) == "head") {
        if (!voucher) throw suite::Error(-1, "窗口没有表头");
        return voucher->ShownHeaderText(voucher->NamedKey(0, a.Arg(1)));
    }
    const int line = LineNumber(a.Arg(1));
    // The voucher has precedence: a list is asked only when the window shows no voucher.
    if (voucher) return voucher->ShownBodyText(line, voucher->NamedKey(1, a.Arg(2)));
    if (!list) throw suite::Error(-1, "窗口没有表体或列表");
    const int col = suite::NamedListColumn(*list, a.Arg(2));
    if (col < 0) throw suite::Error(-1, "列表没有栏目: " + a.Arg(2));
    return list->ShownText(line, col);
}

// Every line break as LF: CR LF and a lone CR alike.
std::string LineBreaksAsLf(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            out += text[i];
        } else {
            out += '\n';
            // Skipping the LF after a CR makes the pair one break: CR LF gives one LF, while CR CR
            // LF gives two.
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        }
    }
    return out;
}

// Every window shows a help button: the console's own where the window draws none.
std::string WithHelpButton(std::string screen) {
    // The lower-case copy serves the search alone; the screen is returned in its own letter case.
    std::string lower = screen;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (lower.find(" help]") != std::string::npos || lower.find(" tlbhelp]") != std::string::npos) return screen;
    // The button goes at the end of the first line, or of the whole text when it has no line
    // break.
    const size_t end = screen.find('\n');
    screen.insert(end == std::string::npos ? screen.size() : end, " [帮助 help]");
    return screen;
}

// "press help" and "key F1" ask for the window's help, in whatever letter case.
bool AsksForHelp(const suite::FormAction& a) {
    // Exactly one word is required, so "press help x" still goes to the window.
    if (a.args.size() != 1) return false;
    std::string word = a.Arg(0);
    for (char& c : word)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return (a.verb == "key" && word == "f1") || (a.verb == "press" && (word == "help" || word == "tlbhelp"));
}

}  // namespace

// consoleUi_ is given the member out_, not the parameter, so that what it prints is recorded like
// the commands' own output. Members are initialised in the order of their declaration, so out_
// must stay declared before consoleUi_, and consoleUi_ before ui_. `first` has been moved from, so
// the body reads defaults_.
Console::Console(StationOptions first, suite::LineSource& in, std::ostream& out)
    : defaults_(std::move(first)), in_(in), out_(out), consoleUi_(in, out_), ui_(consoleUi_) {
    consoleUi_.SetHelpFolder(HelpFolder());
    std::string name = defaults_.name.empty() ? "1" : defaults_.name;
    SwitchStation(name, defaults_.userId);
}

// The stations were built on ui_ and out_; clearing them here ends them while all members of the
// console still exist.
Console::~Console() { stations_.clear(); }

// Makes the station on its first use and only switches to it afterwards, so a user given for an
// existing name is ignored: after "station 2 clerk", "station 2 wang" returns to clerk's station.
// current_ changes only once the station is built, so a failure to build it leaves the former one
// current.
void Console::SwitchStation(const std::string& name, const std::string& userId) {
    if (!stations_.count(name)) {
        StationOptions options = defaults_;
        options.name = name;
        options.userId = userId.empty() ? defaults_.userId : userId;
        stations_[name] = std::make_unique<Station>(options, ui_, out_);
    }
    current_ = name;
    out_ << "工作站 " << name << " (用户 " << Current().UserId() << ")\n";
    // Forgetting the last screen makes the next call print the window even when both stations show
    // the same text.
    lastScreen_.clear();
    PrintWindowIfChanged(false);
}

void Console::ShowTabs() {
    const auto& tabs = Current().Portal().Tabs();
    if (tabs.empty()) out_ << "(没有打开的窗口)\n";
    // Tabs are shown counted from 1, as RunTab takes them; the portal counts from 0.
    for (size_t i = 0; i < tabs.size(); ++i)
        out_ << (i == Current().Portal().CurrentTab() ? "* " : "  ") << i + 1 << " " << tabs[i].form->Caption()
             << "\n";
}

// The comparison is made on the finished text, help button included. lastScreen_ is updated on
// every call, so a screen printed by "show" is not printed again by the next command that leaves
// it unchanged.
void Console::PrintWindowIfChanged(bool always) {
    suite::Form* form = Current().Portal().CurrentForm();
    std::string screen = form ? WithHelpButton(form->Draw()) : "(没有打开的窗口)\n";
    if (always || screen != lastScreen_) out_ << screen;
    lastScreen_ = screen;
}

void Console::ShowWindowHelp() {
    suite::Form* form = Current().Portal().CurrentForm();
    if (!form) {
        out_ << "帮助: 没有打开的窗口。menu 列出可打开的菜单, menu 编号 打开一个 (如 menu KY15 打开计划单)\n";
        return;
    }
    out_ << suite::HelpTextOrSay(HelpFolder(), form->HelpKind());
}

void Console::Execute(const std::string& line) {
    const suite::FormAction a = suite::FormAction::Parse(line);
    const Command* command = FindCommand(a);
    if (!command) throw suite::Error(-1, "没有命令“" + a.verb + "”: help 列出全部命令");
    (this->*command->run)(a);
}

void Console::RunHelp(const suite::FormAction& a) {
    out_ << CommandsText();
    if (a.Arg(0) != "commands") ShowWindowHelp();
}

void Console::RunMenu(const suite::FormAction& a) {
    suite::PortalHost& portal = Current().Portal();
    if (a.args.empty()) return ListMenus(Current(), out_);
    const std::string id = MenuIdToClick(Current(), a.args[0]);
    // A document number cannot go with a menu click, so the menu is then opened through a portal
    // command line that carries it.
    if (a.args.size() > 1) {
        std::string cmd = suite::BuildPortalCommandLine(id, "", "WT", "", a.args[1]);
        portal.RunCommand(cmd);
    } else {
        portal.ClickMenu(id);
    }
    PrintWindowIfChanged(false);
}

void Console::RunStation(const suite::FormAction& a) {
    if (a.args.empty()) throw suite::Error(-1, "station 需要工作站名称, 如 station 2 clerk");
    SwitchStation(a.args[0], a.Arg(1));
}

void Console::RunTab(const suite::FormAction& a) {
    suite::PortalHost& portal = Current().Portal();
    if (!a.args.empty()) {
        const size_t count = portal.Tabs().size();
        const std::string& n = a.args[0];
        // The tests run left to right: digits alone, and at most four, keep std::stoul from
        // throwing before the range is checked. "tab 2" selects index 1; "0" must be refused,
        // since subtracting 1 from it would wrap to a huge index.
        if (n.empty() || n.size() > 4 || n.find_first_not_of("0123456789") != std::string::npos ||
            std::stoul(n) < 1 || std::stoul(n) > count)
            throw suite::Error(-1, "没有第 " + n + " 个窗口: 现有 " + std::to_string(count) + " 个 (tab 列出)");
        portal.SelectTab(static_cast<size_t>(std::stoul(n)) - 1);
    }
    ShowTabs();
    PrintWindowIfChanged(false);
}

void Console::RunShow(const suite::FormAction&) { PrintWindowIfChanged(true); }

void Console::RunKeys(const suite::FormAction&) {
    suite::Form* form = Current().Portal().CurrentForm();
    const suite::VoucherControl* voucher = form ? form->ShownVoucher() : nullptr;
    // A voucher lists its own item keys; other windows are asked for their typeable items. No
    // window at all gives an empty list and so the same error as a window without items.
    if (voucher) {
        out_ << ItemKeysText(*voucher);
        return;
    }
    const std::vector<suite::TypeableItem> items = form ? form->TypeableItems() : std::vector<suite::TypeableItem>{};
    if (items.empty()) throw suite::Error(-1, "当前窗口没有可输入的项目: keys 只用于单据窗口、卡片和选项");
    out_ << suite::TypeableItemsTable(form->Caption(), items);
}

void Console::RunClose(const suite::FormAction&) {
    suite::PortalHost& portal = Current().Portal();
    if (!portal.CurrentForm()) throw suite::Error(-1, "没有打开的窗口");
    portal.CloseTab(portal.CurrentTab());
    PrintWindowIfChanged(false);
}

void Console::RunQuit(const suite::FormAction&) {
    // A window that refuses to close (its question answered "cancel") keeps the session.
    quit_ = true;
    // The loop does not stop at a refusal, so the windows of the remaining stations are still
    // asked to close.
    for (auto& [name, station] : stations_)
        if (!station->CloseWindows()) quit_ = false;
    if (!quit_) out_ << "未退出: 有窗口未关闭\n";
    PrintWindowIfChanged(false);
}

void Console::RunWindowAction(const suite::FormAction& a) {
    suite::Form* form = Current().Portal().CurrentForm();
    if (!form) throw suite::Error(-1, "没有打开的窗口: 先用 menu 编号 打开一个 (menu 列出菜单)");
    // F1 and the help button are the console's in every window: one text for each kind of window.
    if (AsksForHelp(a)) return ShowWindowHelp();
    try {
        form->Act(a);
    } catch (const suite::Error& e) {
        // A hot key that does nothing now is told why, as the window ignores it: no failure.
        const std::string told = e.what();
        // Only a "key" action whose message begins with "按键 " is told as plain output, and a
        // script then goes on. Other errors, including those of a key with another message, are
        // thrown on to Run.
        if (a.verb != "key" || told.rfind("按键 ", 0) != 0) throw;
        out_ << told << "\n";
    }
    PrintWindowIfChanged(false);
    // An action that showed nothing says so: a person never meets silence.
    if (out_.Since().empty() && a.verb != "buttons") {
        const std::string typed = a.verb + (a.args.empty() ? "" : " " + a.Rest(0));
        if (a.verb == "key")
            out_ << "按键 " << a.Rest(0) << " 没有改变窗口: 它在此窗口没有功能, 或现在不可用 (F1 列出热键)\n";
        else
            out_ << "“" << typed << "”已执行, 窗口没有变化\n";
    }
}

// Reached when an answer is typed as a command of its own, with no question to take it. It always
// throws, so a script whose questions and answers have got out of step ends here.
void Console::RunAnswer(const suite::FormAction& a) {
    throw suite::Error(-1, "没有待回答的问题: “" + a.verb + (a.args.empty() ? "" : " " + a.Rest(0)) +
                               "” 只回答窗口提出的问题");
}

void Console::RunDoc(const suite::FormAction& a) {
    if (a.args.empty()) throw suite::Error(-1, "doc 需要单据类型: requisition, outbound, receipt, purchase, order");
    OpenHostDocument(Current(), a.Arg(0), a.Rest(1));
    PrintWindowIfChanged(false);
}

void Console::RunFlow(const suite::FormAction& a) {
    // A nonempty second word also means that args has at least two entries, which args.begin() + 2
    // below relies on. With exactly two, the list of users is empty.
    if (a.Arg(1).empty())
        throw suite::Error(-1, "flow " + a.Arg(0) + " 需要单据类型, 如 flow " + a.Arg(0) + " 7201");
    if (a.Arg(0) == "approver")
        NameFlowApprovers(Current(), a.Arg(1), std::vector<std::string>(a.args.begin() + 2, a.args.end()));
    else
        ReleaseFlow(Current(), a.Arg(1));
    PrintWindowIfChanged(false);
}

void Console::RunTasks(const suite::FormAction& a) { ListTasks(Current(), a.Arg(0), out_); }

void Console::RunDecimals(const suite::FormAction& a) {
    AccountDecimals(Current(), a.args);
    PrintWindowIfChanged(false);
}

void Console::RunApprove(const suite::FormAction& a) {
    if (a.args.size() != 2) throw suite::Error(-1, "approve 需要 单据号 agree|disagree|reject|undo");
    ActOnPlan(Current(), a.Arg(0), a.Arg(1));
    PrintWindowIfChanged(false);
}

void Console::RunExpectScreen(const suite::FormAction& a) {
    suite::Form* form = Current().Portal().CurrentForm();
    const std::string want = a.Rest(1);
    // The window is drawn afresh and searched without the help button that PrintWindowIfChanged
    // may add.
    if (!form || !ScreenShows(form->Draw(), want))
        throw suite::Error(-1, "expect screen 失败: 窗口中没有 \"" + want + "\"");
}

void Console::RunExpectOutput(const suite::FormAction& a) {
    const std::string want = a.Rest(1);
    // lastOutput_ is not touched by expectations, so several in a row can test the output of the
    // same command.
    if (!ScreenShows(lastOutput_, want))
        throw suite::Error(-1, "expect output 失败: 上一命令的输出中没有 \"" + want + "\"");
}

void Console::RunExpectPlanLine(const suite::FormAction& a) {
    if (a.args.size() < 4) throw suite::Error(-1, "expect planline 需要 单据号 行号 字段 值");
    ExpectPlanLine(Current(), a.Arg(1), a.Arg(2), a.Arg(3), a.Rest(4));
}

void Console::RunExpectShown(const suite::FormAction& a) {
    const bool head = a.Arg(0) == "head";
    // Too few words for a head or cell check mean that the line is the text of a notice that
    // happens to begin with "head" or "cell". "expect head KEY" has enough: it expects the item to
    // show nothing.
    if (a.args.size() < (head ? 2u : 3u)) return RunExpectNotice(a);
    suite::Form* form = Current().Portal().CurrentForm();
    if (!form) throw suite::Error(-1, "没有打开的窗口");
    const std::string want = a.Rest(head ? 2 : 3), shown = ShownAt(*form, a);
    if (shown != want)
        throw suite::Error(-1, "expect 失败: " + (head ? a.Rest(0).substr(0, 5 + a.Arg(1).size())
                                                        : "cell " + a.Arg(1) + " " + a.Arg(2)) +
                                   " 期望 \"" + want + "\", 实际 \"" + shown + "\"");
}

void Console::RunExpectColumn(const suite::FormAction& a) {
    // A line that does not end in "shown" or "hidden" as its third word is likewise taken as a
    // notice's text.
    if (a.args.size() != 3 || (a.Arg(2) != "shown" && a.Arg(2) != "hidden")) return RunExpectNotice(a);
    suite::Form* form = Current().Portal().CurrentForm();
    const suite::ListControl* list = form ? form->ShownList() : nullptr;
    if (!list) throw suite::Error(-1, "窗口没有列表");
    const int col = suite::NamedListColumn(*list, a.Arg(1));
    if (col < 0) throw suite::Error(-1, "列表没有栏目: " + a.Arg(1));
    if (list->ColShown(col) != (a.Arg(2) == "shown"))
        throw suite::Error(-1, "expect 失败: 栏目 " + a.Arg(1) + (list->ColShown(col) ? " 显示中" : " 已隐藏"));
}

void Console::RunExpectNotice(const suite::FormAction& a) {
    // A notice of several lines is written on one: "\n" stands for each line break.
    // A notice's line breaks count alike whether written CR LF, CR or LF.
    std::string want = a.Rest(0);
    // The backslash and the n are two typed characters replaced by one, so the search goes on at
    // the next position. Both sides are then brought to LF before they are compared.
    for (size_t at = want.find("\\n"); at != std::string::npos; at = want.find("\\n", at + 1))
        want.replace(at, 2, "\n");
    if (LineBreaksAsLf(ui_.LastNotice()) != LineBreaksAsLf(want))
        throw suite::Error(-1, "expect 失败: 期望 \"" + want + "\", 实际 \"" + ui_.LastNotice() + "\"");
}

int Console::Run() {
    while (!quit_) {
        if (in_.Interactive()) out_ << "plenmor> " << std::flush;
        std::optional<std::string> line = in_.NextLine();
        // The end of input leaves the loop as "quit" does, with 0, but without asking the windows
        // to close.
        if (!line) break;
        // A line that is no text, or holds a control character, goes nowhere and is not shown back.
        suite::ConsoleLine checked = suite::CheckConsoleLine(std::move(*line));
        if (!checked.refusal.empty()) {
            out_ << "错误: " << checked.refusal << "\n";
            if (!in_.Interactive()) return 1;
            continue;
        }
        std::string text = std::move(checked.text);
        // Leading blanks go first, so that an indented "#" is still a comment and the test for
        // "expect" below sees the verb.
        size_t start = text.find_first_not_of(' ');
        if (start == std::string::npos || text[start] == '#') continue;
        text = text.substr(start);
        if (!in_.Interactive()) out_ << "> " << text << "\n";
        if (!checked.notice.empty()) out_ << checked.notice << "\n";
        // What a command printed stays for the expectations that follow it.
        const bool expectation = text.rfind("expect", 0) == 0;
        // Restarted after the echo and the notice above, so that neither counts as output of the
        // command.
        if (!expectation) out_.Restart();
        try {
            Execute(text);
            // A quit that the console's interface took while the command ran is carried out once
            // the command has finished. It goes through RunQuit, so a window can still refuse.
            if (consoleUi_.TakeQuit()) RunQuit(suite::FormAction{});
            // Skipped when the command throws: at a terminal, expectations then still see the
            // output of the last command that succeeded.
            if (!expectation) lastOutput_ = out_.Since();
        } catch (const std::exception& e) {
            out_ << "错误: " << e.what() << "\n";
            if (!in_.Interactive()) return 1;
            // What the command changed before it failed is shown too.
            PrintWindowIfChanged(false);
        }
    }
    return 0;
}

}  // namespace app
