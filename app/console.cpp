#include "app/console.h"

#include <sstream>

#include "app/approver.h"
#include "app/host_documents.h"
#include "app/item_keys.h"
#include "app/menu_list.h"
#include "app/stored_rows.h"
#include "suite/base/error.h"
#include "suite/base/text_encoding.h"
#include "suite/controls/forms.h"
#include "suite/controls/list_columns.h"
#include "suite/controls/list_control.h"
#include "suite/controls/voucher_control.h"

namespace app {
namespace {

const char* kHelp =
    "commands: menu [ID [VOUCHER_ID]] | station NAME [USER] | tab [N] | show | keys | press KEY [ITEM] | key NAME |\n"
    "          head KEY VALUE | cell LINE KEY VALUE | line N | refer head KEY | refer cell LINE KEY |\n"
    "          mark N[,N…] | unmark N[,N…] | open N | click head|lines [left|right] | buttons KEY[,KEY…] |\n"
    "          expect TEXT | expect screen TEXT | expect output TEXT | expect planline CODE N COLUMN VALUE |\n"
    "          expect head KEY TEXT | expect cell LINE KEY TEXT | expect column KEY shown|hidden |\n"
    "          close | quit\n"
    "stock and purchasing: doc requisition|outbound|receipt|purchase [CODE]\n"
    "workflow: flow release CARD | tasks [USER] | approve CODE agree|disagree|reject|undo\n"
    "answers:  answer yes|no|cancel|ok | filter ITEM VALUE | filter ok | filter cancel | pick N[,N…]\n";

// Verbs the current window takes as a person's action.
bool IsWindowAction(const std::string& verb) {
    static const char* verbs[] = {"press", "key",    "head", "cell",  "line",   "refer",
                                  "mark",  "unmark", "open", "click", "buttons"};
    for (const char* v : verbs)
        if (verb == v) return true;
    return false;
}

// Verbs that only answer a question raised by the command before them.
bool IsAnswer(const std::string& verb) {
    return verb == "answer" || verb == "filter" || verb == "pick" || verb == "file" || verb == "column" ||
           verb == "find" || verb == "menu-entry";
}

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
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        }
    }
    return out;
}

}  // namespace

Console::Console(StationOptions first, suite::LineSource& in, std::ostream& out)
    : defaults_(std::move(first)), in_(in), out_(out), consoleUi_(in, out_), ui_(consoleUi_) {
    consoleUi_.SetHelpFolder(HelpFolder());
    std::string name = defaults_.name.empty() ? "1" : defaults_.name;
    SwitchStation(name, defaults_.userId);
}

Console::~Console() { stations_.clear(); }

void Console::SwitchStation(const std::string& name, const std::string& userId) {
    if (!stations_.count(name)) {
        StationOptions options = defaults_;
        options.name = name;
        options.userId = userId.empty() ? defaults_.userId : userId;
        stations_[name] = std::make_unique<Station>(options, ui_, out_);
    }
    current_ = name;
    out_ << "station " << name << " (" << Current().UserId() << ")\n";
    lastScreen_.clear();
    PrintWindowIfChanged(false);
}

void Console::ShowTabs() {
    const auto& tabs = Current().Portal().Tabs();
    if (tabs.empty()) out_ << "(no tabs)\n";
    for (size_t i = 0; i < tabs.size(); ++i)
        out_ << (i == Current().Portal().CurrentTab() ? "* " : "  ") << i + 1 << " " << tabs[i].form->Caption()
             << "\n";
}

void Console::PrintWindowIfChanged(bool always) {
    suite::Form* form = Current().Portal().CurrentForm();
    std::string screen = form ? form->Draw() : "(no window)\n";
    if (always || screen != lastScreen_) out_ << screen;
    lastScreen_ = screen;
}

void Console::Execute(const std::string& line) {
    suite::FormAction a = suite::FormAction::Parse(line);
    suite::PortalHost& portal = Current().Portal();
    if (a.verb == "help") {
        out_ << kHelp;
    } else if (a.verb == "quit") {
        // A window that refuses to close (its question answered "cancel") keeps the session.
        quit_ = true;
        for (auto& [name, station] : stations_)
            if (!station->CloseWindows()) quit_ = false;
        if (!quit_) out_ << "未退出: 有窗口未关闭\n";
        PrintWindowIfChanged(false);
    } else if (a.verb == "menu") {
        if (a.args.empty()) return ListMenus(Current(), out_);
        const std::string id = MenuIdToClick(Current(), a.args[0]);
        if (a.args.size() > 1) {
            std::string cmd = suite::BuildPortalCommandLine(id, "", "WT", "", a.args[1]);
            portal.RunCommand(cmd);
        } else {
            portal.ClickMenu(id);
        }
        for (const auto& open : portal.ForeignOpens()) (void)open;
        PrintWindowIfChanged(false);
    } else if (a.verb == "station") {
        if (a.args.empty()) throw suite::Error(-1, "station 需要名称");
        SwitchStation(a.args[0], a.Arg(1));
    } else if (a.verb == "tab") {
        if (!a.args.empty()) portal.SelectTab(static_cast<size_t>(std::stoul(a.args[0])) - 1);
        ShowTabs();
        PrintWindowIfChanged(false);
    } else if (a.verb == "keys") {
        suite::Form* form = portal.CurrentForm();
        const suite::VoucherControl* voucher = form ? form->ShownVoucher() : nullptr;
        if (!voucher) throw suite::Error(-1, "窗口没有表头和表体项目");
        out_ << ItemKeysText(*voucher);
    } else if (a.verb == "show") {
        PrintWindowIfChanged(true);
    } else if (a.verb == "close") {
        if (!portal.CurrentForm()) throw suite::Error(-1, "没有打开的窗口");
        portal.CloseTab(portal.CurrentTab());
        PrintWindowIfChanged(false);
    } else if (a.verb == "expect" && a.Arg(0) == "screen") {
        suite::Form* form = portal.CurrentForm();
        const std::string want = a.Rest(1);
        if (!form || !ScreenShows(form->Draw(), want))
            throw suite::Error(-1, "expect screen 失败: 窗口中没有 \"" + want + "\"");
    } else if (a.verb == "expect" && a.Arg(0) == "output") {
        const std::string want = a.Rest(1);
        if (!ScreenShows(lastOutput_, want))
            throw suite::Error(-1, "expect output 失败: 上一命令的输出中没有 \"" + want + "\"");
    } else if (a.verb == "expect" && a.Arg(0) == "planline") {
        if (a.args.size() < 4) throw suite::Error(-1, "expect planline 需要 单据号 行号 字段 值");
        ExpectPlanLine(Current(), a.Arg(1), a.Arg(2), a.Arg(3), a.Rest(4));
    } else if (a.verb == "doc") {
        if (a.args.empty()) throw suite::Error(-1, "doc 需要单据类型");
        OpenHostDocument(Current(), a.Arg(0), a.Rest(1));
        PrintWindowIfChanged(false);
    } else if (a.verb == "flow") {
        if (a.Arg(0) != "release" || a.Arg(1).empty()) throw suite::Error(-1, "flow release 需要单据类型");
        ReleaseFlow(Current(), a.Arg(1));
        PrintWindowIfChanged(false);
    } else if (a.verb == "tasks") {
        ListTasks(Current(), a.Arg(0), out_);
    } else if (a.verb == "approve") {
        if (a.args.size() != 2) throw suite::Error(-1, "approve 需要 单据号 agree|disagree|reject|undo");
        ActOnPlan(Current(), a.Arg(0), a.Arg(1));
        PrintWindowIfChanged(false);
    } else if (a.verb == "expect" && ((a.Arg(0) == "head" && a.args.size() >= 2) ||
                                      (a.Arg(0) == "cell" && a.args.size() >= 3))) {
        suite::Form* form = portal.CurrentForm();
        if (!form) throw suite::Error(-1, "没有打开的窗口");
        const bool head = a.Arg(0) == "head";
        const std::string want = a.Rest(head ? 2 : 3), shown = ShownAt(*form, a);
        if (shown != want)
            throw suite::Error(-1, "expect 失败: " + (head ? a.Rest(0).substr(0, 5 + a.Arg(1).size())
                                                            : "cell " + a.Arg(1) + " " + a.Arg(2)) +
                                       " 期望 \"" + want + "\", 实际 \"" + shown + "\"");
    } else if (a.verb == "expect" && a.Arg(0) == "column" && a.args.size() == 3 &&
               (a.Arg(2) == "shown" || a.Arg(2) == "hidden")) {
        suite::Form* form = portal.CurrentForm();
        const suite::ListControl* list = form ? form->ShownList() : nullptr;
        if (!list) throw suite::Error(-1, "窗口没有列表");
        const int col = suite::NamedListColumn(*list, a.Arg(1));
        if (col < 0) throw suite::Error(-1, "列表没有栏目: " + a.Arg(1));
        if (list->ColShown(col) != (a.Arg(2) == "shown"))
            throw suite::Error(-1, "expect 失败: 栏目 " + a.Arg(1) + (list->ColShown(col) ? " 显示中" : " 已隐藏"));
    } else if (a.verb == "expect") {
        // A notice of several lines is written on one: "\n" stands for each line break.
        // A notice's line breaks count alike whether written CR LF, CR or LF.
        std::string want = a.Rest(0);
        for (size_t at = want.find("\\n"); at != std::string::npos; at = want.find("\\n", at + 1))
            want.replace(at, 2, "\n");
        if (LineBreaksAsLf(ui_.LastNotice()) != LineBreaksAsLf(want))
            throw suite::Error(-1, "expect 失败: 期望 \"" + want + "\", 实际 \"" + ui_.LastNotice() + "\"");
    } else if (IsWindowAction(a.verb)) {
        suite::Form* form = portal.CurrentForm();
        if (!form) throw suite::Error(-1, "没有打开的窗口");
        form->Act(a);
        PrintWindowIfChanged(false);
    } else if (IsAnswer(a.verb)) {
        throw suite::Error(-1, "没有待回答的问题: " + line);
    } else {
        throw suite::Error(-1, "未知命令: " + a.verb + " (help 列出命令)");
    }
}

int Console::Run() {
    while (!quit_) {
        if (in_.Interactive()) out_ << "plenmor> " << std::flush;
        std::optional<std::string> line = in_.NextLine();
        if (!line) break;
        // A line that is no text, or holds a control character, goes nowhere and is not shown back.
        suite::ConsoleLine checked = suite::CheckConsoleLine(std::move(*line));
        if (!checked.refusal.empty()) {
            out_ << "错误: " << checked.refusal << "\n";
            if (!in_.Interactive()) return 1;
            continue;
        }
        std::string text = std::move(checked.text);
        size_t start = text.find_first_not_of(' ');
        if (start == std::string::npos || text[start] == '#') continue;
        text = text.substr(start);
        if (!in_.Interactive()) out_ << "> " << text << "\n";
        if (!checked.notice.empty()) out_ << checked.notice << "\n";
        // What a command printed stays for the expectations that follow it.
        const bool expectation = text.rfind("expect", 0) == 0;
        if (!expectation) out_.Restart();
        try {
            Execute(text);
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
