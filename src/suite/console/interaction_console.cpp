/*
 * Puts each question to the person as text and turns typed lines into the answer. A prompt draws
 * itself and then loops: Next fetches a usable line, ShowDialogHelp takes the help words and
 * `show`, FirstWord cuts off the verb, and a fitting line returns the answer. Reject handles the
 * rest, asking again at a terminal and throwing for a script. RunModal differs in that it hands
 * lines to the window, whose actions may open prompts that read the same source. `quitAsked_`
 * carries a `quit` outward through such nested windows.
 */
#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>

#include "suite/base/display_text.h"
#include "suite/base/text.h"
#include "suite/base/text_encoding.h"
#include "suite/console/interaction.h"
#include "suite/console/help_text.h"

namespace suite {
namespace {

// A relative path in a script that names no file of the working folder is the script's own: an
// example names the sheet beside it and runs from any folder.
std::string ScriptRelativePath(const std::string& typed, const std::string& scriptFolder) {
    namespace fs = std::filesystem;
    // With an error_code, a path that cannot be examined counts as not existing instead of
    // throwing.
    std::error_code ec;
    const fs::path path(typed);
    // A file found from the working folder wins over one of the same name beside the script.
    if (scriptFolder.empty() || path.is_absolute() || fs::exists(path, ec)) return typed;
    const fs::path beside = fs::path(scriptFolder) / path;
    // When neither place has the file, the path goes back as typed. With script folder "demo",
    // "a.xls" becomes "demo/a.xls" only if that file exists.
    return fs::exists(beside, ec) ? beside.string() : typed;
}

// Splits off the first blank-separated word; `rest` keeps inner blanks of what follows.
std::string FirstWord(const std::string& line, std::string& rest) {
    // Trimming first makes the word start at 0. "column  qty width 80" gives "column" and leaves
    // "qty width 80" in `rest`, ready to be split again.
    std::string t = Trim(line, " \t");
    size_t sp = t.find_first_of(" \t");
    if (sp == std::string::npos) {
        rest.clear();
        return t;
    }
    rest = Trim(t.substr(sp + 1), " \t");
    return t.substr(0, sp);
}

// The result has at least one part, since an empty text gives one empty part, and "a,,b" keeps its
// empty middle. Callers that want no empty parts drop them themselves.
std::vector<std::string> Split(const std::string& text, const std::string& sep) {
    std::vector<std::string> parts;
    size_t from = 0;
    for (size_t at = text.find(sep); at != std::string::npos; at = text.find(sep, from)) {
        parts.push_back(Trim(text.substr(from, at - from), " \t"));
        // `sep` must not be empty: `from` would then never advance and the loop would not end.
        from = at + sep.size();
    }
    parts.push_back(Trim(text.substr(from), " \t"));
    return parts;
}

std::string Join(const std::vector<std::string>& values, const char* sep) {
    std::string s;
    for (size_t i = 0; i < values.size(); ++i) s += (i ? sep : "") + values[i];
    return s;
}

std::optional<int> ParseInt(const std::string& text) {
    // Nine digits at most keep the value within a 32-bit int (999999999), so stoi cannot overflow.
    // Signs are refused too, so a result is never negative.
    if (text.empty() || text.size() > 9 || !std::all_of(text.begin(), text.end(), ::isdigit)) return std::nullopt;
    return std::stoi(text);
}

// Values of a filter item as typed: a code list "A,B", a range "FROM..TO", a text as it is.
std::vector<std::string> ParseFilterValue(FilterItemKind kind, const std::string& text) {
    // No values means that the item is cleared, which is how `filter ITEM` with nothing after it
    // works.
    if (text.empty()) return {};
    switch (kind) {
        case FilterItemKind::CodeList: {
            std::vector<std::string> values;
            // Empty parts are dropped: "A,,B" gives A and B, and "," alone gives an empty list,
            // which clears the item as well.
            for (auto& v : Split(text, ","))
                if (!v.empty()) values.push_back(v);
            return values;
        }
        case FilterItemKind::Range:
        case FilterItemKind::Date: {
            auto parts = Split(text, "..");
            // A single value stands for both ends: "5" becomes {"5", "5"}. An open end needs the
            // dots: "5.." becomes {"5", ""} and "..5" becomes {"", "5"}.
            if (parts.size() == 1) return {parts[0], parts[0]};
            return {parts[0], parts.size() > 1 ? parts[1] : std::string()};
        }
        case FilterItemKind::Text:
            return {text};
    }
    return {};
}

std::string ShowFilterValues(const FilterDialogItem& item) {
    if (item.kind == FilterItemKind::Range || item.kind == FilterItemKind::Date) {
        // An unset range shows as nothing rather than as a bare "..".
        if (item.values.empty()) return {};
        return item.values[0] + ".." + (item.values.size() > 1 ? item.values[1] : std::string());
    }
    return Join(item.values, ",");
}

// The columns in display order (stable for equal positions).
std::vector<LayoutColumn*> InDisplayOrder(ColumnLayout& layout) {
    std::vector<LayoutColumn*> columns;
    // The pointers aim into `layout.columns`, which must not grow or shrink while they are in use.
    // Sorting pointers leaves the stored order of the columns alone and lets Renumber write to the
    // columns themselves.
    for (auto& c : layout.columns) columns.push_back(&c);
    std::stable_sort(columns.begin(), columns.end(),
                     [](const LayoutColumn* a, const LayoutColumn* b) { return a->order < b->order; });
    return columns;
}

// Numbers the columns 1, 2, … in display order, with `moved` (if any) put at position `to`.
void Renumber(ColumnLayout& layout, LayoutColumn* moved = nullptr, int to = 0) {
    std::vector<LayoutColumn*> columns = InDisplayOrder(layout);
    if (moved) {
        // `moved` must be a column of this very layout, or the search ends at end(), which may not
        // be erased.
        columns.erase(std::find(columns.begin(), columns.end(), moved));
        // The position counts the columns left after the removal. Moving A to 3 in A B C D leaves
        // B C D, inserts at index 2 and gives B C A D; a `to` of 9 is cut to index 3, the end.
        // `to` must be at least 1, which ColumnDialog checks.
        size_t at = std::min(static_cast<size_t>(to - 1), columns.size());
        columns.insert(columns.begin() + static_cast<std::ptrdiff_t>(at), moved);
    }
    int position = 0;
    for (LayoutColumn* c : columns) c->order = ++position;
}

// A filter as the person knows it: its key without the "ST[__]" scope written before it.
std::string FilterTitle(const std::string& key) {
    const size_t scope = key.find("]");
    // "ST[__]Orders" shows as "Orders". A key that starts with '[' or has nothing after its first
    // ']' is shown whole, so the title does not come out empty.
    return scope != std::string::npos && scope + 1 < key.size() && key[0] != '[' ? key.substr(scope + 1) : key;
}

// A column by its field or, failing that, by its caption.
LayoutColumn* FindColumn(ColumnLayout& layout, const std::string& name) {
    // The field is tried over all columns first, so one column's caption cannot hide another
    // column's field. Captions must match exactly, and the first column with that caption wins.
    if (LayoutColumn* c = layout.Find(name)) return c;
    for (auto& c : layout.columns)
        if (c.caption == name) return &c;
    return nullptr;
}

}  // namespace

std::string ConsoleUi::Next(const std::string& prompt) {
    for (;;) {
        std::optional<std::string> line = in_.NextLine();
        // The end of input leaves by an exception, because the prompts call this in endless loops
        // and have no answer to return.
        if (!line) throw NoAnswer("输入已结束, 问题未回答: " + prompt);
        ConsoleLine checked = CheckConsoleLine(std::move(*line));
        if (!checked.refusal.empty()) {
            if (!in_.Interactive()) throw UnexpectedPrompt(checked.refusal);
            out_ << "? " << checked.refusal << '\n';
            continue;
        }
        // Blanks are enough to trim here, as CheckConsoleLine has already turned tabs into blanks.
        std::string t = Trim(checked.text, " ");
        // The skip comes before the echo and the notice, so a comment line containing a tab passes
        // silently.
        if (t.empty() || t[0] == '#') continue;
        // A script's answers stand in the transcript as its commands do.
        if (!in_.Interactive()) out_ << "> " << t << '\n';
        if (!checked.notice.empty()) out_ << checked.notice << '\n';
        return t;
    }
}

// True means that the line is used up and the caller must read another one instead of taking it as
// an answer.
bool ConsoleUi::ShowDialogHelp(const std::string& line, const std::string& kind, const std::function<void()>& draw) {
    if (line == "show") {
        draw();
        return true;
    }
    // The whole line is compared, so "help commands" is not taken here and goes on to the prompt
    // as an ordinary line.
    if (line != "key F1" && line != "key f1" && line != "help" && line != "press help") return false;
    out_ << HelpTextOrSay(helpFolder_, kind);
    if (log_) log_->Append("Ui", "Help", {kind}, "shown");
    return true;
}

void ConsoleUi::Reject(const std::string& line, const std::string& hint, bool answer) {
    const std::string refusal = answer ? "“" + line + "”不能回答这里的问题: " + hint + " (help 或 F1 显示说明, show 再显示问题)"
                                       : "“" + line + "”未执行: " + hint;
    // This returns only at a terminal. Callers go back to reading after it and must not have
    // changed anything for the rejected line.
    if (!in_.Interactive()) throw UnexpectedPrompt(refusal);
    out_ << "? " << refusal << '\n';
}

MsgAnswer ConsoleUi::MessageBox(const std::string& text, const std::string& title, MsgIcon, MsgButtons buttons) {
    std::string shown = title.empty() ? text : title + ": " + text;
    // No line is read for an OK-only box, so an "answer ok" written for it in a script would stay
    // for whoever reads next.
    if (buttons == MsgButtons::Ok) {
        out_ << shown << '\n';
        if (log_) log_->Append("Ui", "MessageBox", {title, text}, "ok");
        return MsgAnswer::Ok;
    }
    const std::string choices = buttons == MsgButtons::YesNo ? "yes/no" : "yes/no/cancel";
    auto draw = [&] { out_ << shown << " [" << choices << "]\n"; };
    draw();
    for (;;) {
        std::string line = Next(shown);
        if (ShowDialogHelp(line, "提问", draw)) continue;
        // `rest` has to be declared before `word`, whose initialiser fills it. The other prompts
        // rely on the same order.
        std::string rest, word = FirstWord(line, rest);
        // Both "answer yes" and a bare "yes" are taken.
        std::string value = word == "answer" ? rest : line;
        std::optional<MsgAnswer> answer;
        // The word has to be known and also fit the buttons: "ok" matches MsgAnswer::Ok, but
        // Allows turns it down for a yes/no box.
        for (MsgAnswer a : {MsgAnswer::Ok, MsgAnswer::Yes, MsgAnswer::No, MsgAnswer::Cancel})
            if (value == ToString(a) && Allows(buttons, a)) answer = a;
        if (answer) {
            if (log_) log_->Append("Ui", "MessageBox", {title, text}, ToString(*answer));
            return *answer;
        }
        Reject(line, buttons == MsgButtons::YesNo ? "answer yes 或 answer no" : "answer yes, answer no 或 answer cancel");
    }
}

void ConsoleUi::Notice(const std::string& text) {
    out_ << text << '\n';
    if (log_) log_->Append("Ui", "Notice", {text}, "");
}

std::optional<std::string> ConsoleUi::OpenFile(const std::string& title, const std::string& filter) {
    auto draw = [&] { out_ << title << " (" << filter << ") [file 路径 | file cancel]\n"; };
    draw();
    for (;;) {
        std::string line = Next(title);
        if (ShowDialogHelp(line, "选择文件", draw)) continue;
        std::string rest, word = FirstWord(line, rest);
        // `rest` keeps its inner blanks, so a path with blanks needs no quotes; quotes would
        // become part of the path.
        if (word == "file" && !rest.empty()) {
            if (log_) log_->Append("Ui", "OpenFile", {title, filter}, rest);
            // "cancel" is tested before the path is looked up, so a file of that name has to be
            // given as "./cancel". The log above holds the path as typed, not as resolved.
            if (rest == "cancel") return std::nullopt;
            return ScriptRelativePath(rest, in_.Folder());
        }
        Reject(line, "file 路径 | file cancel");
    }
}

std::optional<FilterDialogAnswer> ConsoleUi::FilterDialog(const std::string& filterKey,
                                                          const std::vector<FilterDialogItem>& items) {
    const std::string title = "过滤条件: " + FilterTitle(filterKey);
    // `items` is never changed here, so `show` prints the values the dialog opened with; what the
    // person sets is gathered in `answer` alone.
    auto draw = [&] {
        out_ << title << " [filter 项目 值 | filter ok | filter cancel]\n";
        for (const auto& item : items) {
            out_ << "  " << item.key;
            if (item.caption != item.key) out_ << " (" << item.caption << ")";
            out_ << " = " << ShowFilterValues(item);
            if (item.limited) {
                std::vector<std::string> offers;
                for (const auto& o : item.offered) offers.push_back(o.text.empty() ? o.value : o.value + " " + o.text);
                out_ << "   可选: " << Join(offers, ", ");
            }
            out_ << '\n';
        }
    };
    draw();
    FilterDialogAnswer answer;
    for (;;) {
        std::string line = Next(title);
        if (ShowDialogHelp(line, "过滤条件", draw)) continue;
        std::string rest, word = FirstWord(line, rest);
        // The item is a single word and everything after it is the value: "filter name big box"
        // sets `name` to "big box". An item whose caption contains a blank must be named by its
        // key.
        std::string arg, itemKey = FirstWord(rest, arg);
        // The whole of `rest` is compared, so "filter ok 5" is still read as a value for an item
        // called "ok".
        if (word == "filter" && rest == "ok") {
            if (log_) log_->Append("Ui", "FilterDialog", {filterKey}, "ok");
            return answer;
        }
        if (word == "filter" && rest == "cancel") {
            if (log_) log_->Append("Ui", "FilterDialog", {filterKey}, "cancel");
            return std::nullopt;
        }
        auto item = std::find_if(items.begin(), items.end(),
                                 [&](const FilterDialogItem& i) { return i.key == itemKey || i.caption == itemKey; });
        if (word != "filter" || item == items.end()) {
            Reject(line, word == "filter" ? "没有项目“" + itemKey + "”; 项目用键或标题, filter ok 确定, filter cancel 取消"
                                          : "filter 项目 值 | filter ok | filter cancel");
            continue;
        }
        std::vector<std::string> values = ParseFilterValue(item->kind, arg);
        if (item->kind == FilterItemKind::CodeList) {
            // One code that is not offered rejects the whole line: with 99 not offered, "filter
            // dept 01,99" sets nothing, not even 01. Other kinds of item are taken as typed,
            // without this check.
            auto notOffered =
                std::find_if(values.begin(), values.end(), [&](const std::string& v) { return !Offers(*item, v); });
            if (notOffered != values.end()) {
                Reject(line, "“" + *notOffered + "”不是 " + item->caption + " 可选的编码; 可选编码列在该项目后");
                continue;
            }
        }
        // Setting an item twice adds two entries in the order typed, so whoever applies them in
        // turn ends with the later one.
        answer.changes.push_back(FilterValueChange{item->key, std::move(values)});
    }
}

bool ConsoleUi::FilterSetup(const std::string& filterKey) {
    const std::string title = "过滤设置: " + FilterTitle(filterKey);
    auto draw = [&] { out_ << title << " [filter ok | filter cancel]\n"; };
    draw();
    for (;;) {
        std::string line = Next(title);
        if (ShowDialogHelp(line, "过滤设置", draw)) continue;
        std::string rest, word = FirstWord(line, rest);
        // "answer ok" and "answer cancel" work here as well as the `filter` forms.
        if ((word == "filter" || word == "answer") && (rest == "ok" || rest == "cancel")) {
            if (log_) log_->Append("Ui", "FilterSetup", {filterKey}, rest);
            return rest == "ok";
        }
        Reject(line, "filter ok | filter cancel");
    }
}

std::optional<std::vector<size_t>> ConsoleUi::ChooseRows(const std::string& title,
                                                         const std::vector<std::string>& columns,
                                                         const std::vector<std::vector<std::string>>& rows,
                                                         bool multiple) {
    auto draw = [&] {
        out_ << title << '\n' << "  #  " << Join(columns, " | ") << '\n';
        for (size_t i = 0; i < rows.size(); ++i) {
            std::vector<std::string> shown;
            // Only the printed cell is converted; the answer consists of row indices, so the
            // caller's data stays as it is.
            for (const std::string& cell : rows[i]) shown.push_back(DisplayDateText(cell));
            out_ << "  " << i + 1 << ": " << Join(shown, " | ") << '\n';
        }
    };
    draw();
    const std::string count = "1 到 " + std::to_string(rows.size());
    const std::string hint = multiple ? "pick 行号[,行号...] (" + count + ") | pick cancel"
                                      : "pick 行号 (" + count + ", 只选一行) | pick cancel";
    for (;;) {
        std::string line = Next(title);
        if (ShowDialogHelp(line, "参照", draw)) continue;
        std::string rest, word = FirstWord(line, rest);
        if (word == "pick" && rest == "cancel") {
            if (log_) log_->Append("Ui", "ChooseRows", {title}, "cancel");
            return std::nullopt;
        }
        std::vector<size_t> picked;
        bool ok = word == "pick" && !rest.empty();
        std::set<size_t> seen;
        // A line that has already failed loops over an empty list and falls through to Reject.
        for (const auto& part : ok ? Split(rest, ",") : std::vector<std::string>{}) {
            auto n = ParseInt(part);
            // The checks run in this order so that only a number within the rows reaches the set,
            // where a repeat fails. With 5 rows "3,1" gives {2, 0} in the order typed, while "0",
            // "6", "3,3" and "1,,2" are rejected. With no rows only `pick cancel` gets through.
            if (!n || *n < 1 || static_cast<size_t>(*n) > rows.size() || !seen.insert(static_cast<size_t>(*n)).second) {
                ok = false;
                break;
            }
            picked.push_back(static_cast<size_t>(*n) - 1);
        }
        if (ok && (multiple || picked.size() == 1)) {
            if (log_) log_->Append("Ui", "ChooseRows", {title}, rest);
            return picked;
        }
        Reject(line, hint);
    }
}

std::optional<ColumnLayout> ConsoleUi::ColumnDialog(const std::string& key, const ColumnLayout& layout) {
    // Edits go to a copy, so cancelling needs no undo.
    ColumnLayout edited = layout;
    // Positions such as 0, 0, 5 become 1, 2, 3, so that `order N` means the numbers printed. A
    // confirmed layout can therefore differ from the given one in `order` even without an edit.
    Renumber(edited);
    auto draw = [&] {
        out_ << "栏目设置 (共 " << edited.columns.size() << " 个栏目) [column 栏目 show|hide|width N|order N | column ok | column cancel]\n";
        // Hidden columns are listed and numbered too, so they count in the N of `order N`.
        for (const LayoutColumn* c : InDisplayOrder(edited))
            out_ << "  " << c->order << ". " << c->field << " (" << c->caption << ") " << (c->shown ? "显示" : "隐藏")
                 << " 宽度 " << c->width << '\n';
    };
    draw();
    const std::string hint = "column 栏目 show|hide|width N|order N | column ok | column cancel";
    for (;;) {
        std::string line = Next("栏目设置 " + key);
        if (ShowDialogHelp(line, "栏目设置", draw)) continue;
        std::string rest, word = FirstWord(line, rest);
        if (word == "column" && (rest == "ok" || rest == "cancel")) {
            if (log_) log_->Append("Ui", "ColumnDialog", {key}, rest);
            if (rest == "cancel") return std::nullopt;
            return edited;
        }
        // For "column qty width 80" the two splits give field "qty", what "width" and number "80".
        std::string args, field = FirstWord(rest, args);
        std::string number, what = FirstWord(args, number);
        // The pointer stays valid through the edits below, since they change members of the
        // columns and never resize the list.
        LayoutColumn* column = word == "column" ? FindColumn(edited, field) : nullptr;
        // A missing or malformed number is nullopt, so "width" alone, "width 0" and "width 8x" all
        // end in Reject. `show` and `hide` take no further word.
        auto n = ParseInt(number);
        if (column && what == "show" && number.empty())
            column->shown = true;
        else if (column && what == "hide" && number.empty())
            column->shown = false;
        else if (column && what == "width" && n && *n > 0)
            column->width = *n;
        else if (column && what == "order" && n && *n > 0)
            Renumber(edited, column, *n);
        else
            Reject(line, word == "column" && !column ? "没有栏目“" + field + "”; 栏目用字段名或标题" : hint);
    }
}

std::optional<FindAnswer> ConsoleUi::FindRow(const std::vector<std::string>& columns) {
    auto draw = [&] { out_ << "定位, 可查栏目: " << Join(columns, ", ") << " [find 栏目 文本 | find cancel]\n"; };
    draw();
    for (;;) {
        std::string line = Next("定位");
        if (ShowDialogHelp(line, "定位", draw)) continue;
        std::string rest, word = FirstWord(line, rest);
        if (word == "find" && rest == "cancel") {
            if (log_) log_->Append("Ui", "FindRow", {}, "cancel");
            return std::nullopt;
        }
        // The column is one word and the rest is the text, which may contain blanks or be empty.
        std::string text, column = FirstWord(rest, text);
        // A column as offered, a key in any letter case too.
        auto named = std::find_if(columns.begin(), columns.end(),
                                  [&](const std::string& c) { return c == column || Lower(c) == Lower(column); });
        if (word == "find" && named != columns.end()) {
            if (log_) log_->Append("Ui", "FindRow", {}, *named + " " + text);
            // The answer has the column as offered, not as typed: for an offered "Qty", typing
            // "qty" returns "Qty".
            return FindAnswer{*named, text};
        }
        Reject(line, word == "find" ? "没有栏目“" + column + "”; 可查栏目: " + Join(columns, ", ")
                                    : "find 栏目 文本 | find cancel");
    }
}

std::optional<std::string> ConsoleUi::ContextMenu(const std::vector<MenuEntry>& entries) {
    auto draw = [&] {
        out_ << "右键菜单:";
        for (const auto& m : entries)
            out_ << "  " << m.key << (m.caption != m.key ? " " + m.caption : "") << (m.enabled ? "" : " (不可用)");
        out_ << " [menu 键 | menu none]\n";
    };
    draw();
    for (;;) {
        std::string line = Next("右键菜单");
        if (ShowDialogHelp(line, "右键菜单", draw)) continue;
        std::string rest, word = FirstWord(line, rest);
        if (word == "menu" && rest == "none") {
            if (log_) log_->Append("Ui", "ContextMenu", {}, "none");
            return std::nullopt;
        }
        // Disabled entries are printed but not matched, so choosing one is rejected. The whole of
        // `rest` is compared, so a caption with blanks can be typed, and the key is returned
        // either way.
        auto it = std::find_if(entries.begin(), entries.end(),
                               [&](const MenuEntry& m) { return m.enabled && (m.key == rest || m.caption == rest); });
        if (word == "menu" && it != entries.end()) {
            if (log_) log_->Append("Ui", "ContextMenu", {}, it->key);
            return it->key;
        }
        Reject(line, "menu 键 (可用的一项) | menu none");
    }
}

void ConsoleUi::RunModal(ModalWindow& window) {
    // The caption is read once, so the closing mark matches the opening one even if the window
    // changes its caption meanwhile.
    const std::string caption = window.ModalCaption();
    out_ << "[" << caption << "] [帮助 help]\n";
    if (log_) log_->Append("Ui", "RunModal", {caption}, "shown");
    std::string screen = window.ModalScreen();
    if (!screen.empty()) out_ << screen << '\n';
    auto draw = [&] { out_ << "[" << caption << "] [帮助 help]\n" << window.ModalScreen() << '\n'; };
    // A window that is already hidden reads no line and goes straight to the closing mark.
    while (window.ModalVisible()) {
        std::string line = Next(caption);
        if (ShowDialogHelp(line, window.HelpKind(), draw)) continue;
        // `quit` ends the session from a dialog too: the dialog is closed first, as `close` does.
        if (Trim(line) == "quit" && window.ModalAction("close")) {
            // A window may take `close` and still stay open; then the quit is dropped and the
            // dialog goes on. If it refuses `close`, the line continues below and reaches the
            // window as the plain action "quit".
            quitAsked_ = !window.ModalVisible();
            if (quitAsked_) break;
            continue;
        }
        // A window without items gets `keys` as an action of its own.
        if (Trim(line) == "keys" && !window.ModalItems().empty()) {
            out_ << window.ModalItems();
            continue;
        }
        if (!window.ModalAction(line)) {
            // The reason is asked for right after the refused action, since it belongs to the last
            // one. A window that gives none gets the general sentence.
            const std::string why = window.ModalRefusal();
            Reject(line, (why.empty() ? "窗口“" + caption + "”不接受这个操作" : why) + " (窗口“" + caption + "”仍开着; 关闭: close)",
                   false);
            continue;
        }
        // A dialog of this one ended by `quit` ends this one too.
        if (quitAsked_) window.ModalAction("close");
        // Leaving before the redraw keeps a closed window from being drawn again.
        if (!window.ModalVisible()) break;
        screen = window.ModalScreen();
        if (!screen.empty()) out_ << screen << '\n';
    }
    // When Next or Reject throws, this closing mark is not written.
    out_ << "[/" << caption << "]\n";
}

}  // namespace suite
