/*
 * Turns the words of a console action into button presses, key strokes and numbers, and checks the
 * toolbar against an expected set of keys; words that do not fit raise suite::Error. Drawing goes
 * the other way, from a list control to a text table.
 */
#include "entry/console_actions.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <sstream>

#include "suite/base/error.h"
#include "suite/base/text_table.h"

namespace entry {
namespace {

// Empty parts and repeats are dropped but blanks are kept: "B,,A,B" gives A and B, while " A"
// differs from "A".
std::set<std::string> SplitList(const std::string& text) {
    std::set<std::string> out;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, ',');)
        if (!part.empty()) out.insert(part);
    return out;
}

std::string Joined(const std::set<std::string>& keys) {
    std::string out;
    for (const std::string& k : keys) out += (out.empty() ? "" : ",") + k;
    return out.empty() ? "-" : out;
}

}  // namespace

void PressButton(suite::PortalToolbar& toolbar, const suite::FormAction& a) {
    if (a.args.empty()) throw suite::Error(-1, toolbar.Refusal({}));
    if (!toolbar.Press(a.Arg(0), a.Arg(1))) throw suite::Error(-1, toolbar.Refusal(a.Arg(0), a.Arg(1)));
}

suite::KeyStroke KeyOf(const suite::FormAction& a) {
    std::optional<suite::KeyStroke> key = suite::ParseKeyName(a.Arg(0));
    if (!key) throw suite::Error(-1, "不认识的按键: " + a.Arg(0));
    return *key;
}

void ExpectButtons(const suite::PortalToolbar& toolbar, const suite::FormAction& a) { ExpectButtons(toolbar, a.Rest(0)); }

void ExpectButtons(const suite::PortalToolbar& toolbar, const std::string& keys) {
    const std::vector<std::string> shown = toolbar.EnabledKeys();
    const std::set<std::string> have(shown.begin(), shown.end()), want = SplitList(keys);
    std::set<std::string> extra, missing;
    // set_difference needs sorted ranges, which std::set provides. With A,B shown and B,C wanted,
    // extra is A and missing is C.
    std::set_difference(have.begin(), have.end(), want.begin(), want.end(), std::inserter(extra, extra.end()));
    std::set_difference(want.begin(), want.end(), have.begin(), have.end(), std::inserter(missing, missing.end()));
    if (!extra.empty() || !missing.empty())
        throw suite::Error(-1, "按钮不符: 多出 " + Joined(extra) + "; 缺少 " + Joined(missing));
}

int ActionNumber(const std::string& text, const std::string& what) {
    try {
        size_t used = 0;
        const int n = std::stoi(text, &used);
        // stoi stops at the first character that does not fit: "12x" gives 12 with used 2 against
        // a size of 3, and so is refused. Text without a number and a number too large for int
        // throw, and end in the same error.
        if (used == text.size()) return n;
    } catch (const std::exception&) {
        // not a number: told by the throw below
    }
    throw suite::Error(-1, what + "应为数字: " + text);
}

std::vector<int> ActionNumbers(const std::string& list, const std::string& what) {
    std::vector<int> out;
    std::stringstream in(list);
    // Unlike SplitList, an empty part between commas is not skipped: "1,,3" raises an error. An
    // empty list gives no numbers.
    for (std::string part; std::getline(in, part, ',');) out.push_back(ActionNumber(part, what));
    return out;
}

std::string HotKeyCommand(const std::vector<HotKey>& keys, int keyCode, int shift) {
    // The table's order decides. ctrlAlone needs shift to equal the Ctrl mask exactly, so Ctrl
    // with Shift does not match; without ctrlAlone shift is ignored, so such an entry also takes
    // Ctrl strokes from later entries for the same key.
    for (const HotKey& k : keys)
        if (k.keyCode == keyCode && (!k.ctrlAlone || shift == suite::kCtrlMask)) return k.command;
    return {};
}

std::string DrawListColumns(const suite::ListControl& list, const std::vector<std::string>& keys) {
    std::vector<int> cols;
    // Columns come out in the order of keys, not in the list's own order.
    for (const std::string& k : keys)
        if (int c = list.ColIndex(k); c >= 0) cols.push_back(c);
    bool marks = list.MarkColumn() >= 0;
    std::vector<std::vector<std::string>> table;
    std::vector<std::string> captions{"行"};
    if (marks) captions.push_back("选择");
    // Row 0 holds the captions; a list without rows falls back on its column keys.
    for (int c : cols) captions.push_back(list.RowCount() > 0 ? list.CellText(0, c) : list.ColKey(c));
    table.push_back(std::move(captions));
    for (int r = 1; r < list.RowCount(); ++r) {
        std::vector<std::string> cells{(r == list.CurrentRow() ? ">" : "") + std::to_string(r)};
        if (marks) cells.push_back(list.IsMarked(r) ? suite::kMarked : "");
        for (int c : cols) cells.push_back(list.ShownText(r, c));
        table.push_back(std::move(cells));
    }
    std::string out = list.TitleLine();
    if (!out.empty()) out += "\n";
    return out + suite::DrawTextTable(table);
}

}  // namespace entry
