/*
 * Takes the script of the plan list's view apart and builds from it subselects without the
 * left-joined tables. MakeLeanView parts the select items that read a joined table from those that
 * don't, and Lean keeps the result for the functions below. A caller's SQL is then scanned for the
 * joined names: one hit gives the full form, none the lean one. The parsing relies on the script's
 * layout: upper-case keywords, FROM at the start of a line, each left join whole on a line of its
 * own.
 */
#include "db/plan_list_lines.h"

#include <algorithm>
#include <cctype>
#include <regex>
#include <stdexcept>

#include "db/schema_parts.h"

namespace db {
namespace {

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The view's select list split at its commas outside parentheses.
std::vector<std::string> SelectItems(const std::string& list) {
    std::vector<std::string> items;
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] == '(') ++depth;
        if (list[i] == ')') --depth;
        // A comma inside brackets belongs to a call: "coalesce(s.a, 0) AS a, s.b" gives two items,
        // not three.
        if (list[i] == ',' && depth == 0) {
            items.push_back(Trimmed(list.substr(start, i - start)));
            start = i + 1;
        }
    }
    items.push_back(Trimmed(list.substr(start)));
    return items;
}

// The name a select item shows: its alias, or the column after the table's alias.
std::string ShownName(const std::string& item) {
    // Tied to the item's end, so that in "cast(s.a AS text) AS b" the name is b and the type is
    // not taken for an alias.
    static const std::regex kAlias(R"(\s+AS\s+([A-Za-z_][A-Za-z0-9_]*)$)", std::regex::icase);
    std::smatch m;
    if (std::regex_search(item, m, kAlias)) return Lower(m[1].str());
    // Without a dot rfind gives npos, and npos + 1 is 0: the whole item is then the name.
    return Lower(item.substr(item.rfind('.') + 1));
}

struct LeanView {
    std::string source;
    std::vector<std::string> joinedNames;
    // Both forms with the line's stored no-purchase code beside the view's columns.
    std::string sourceWithCode, viewWithCode;
};

// The alias of the plan lines' table in the view's "FROM qv_MaterialAppVouchs alias".
std::string LinesAlias(const std::string& tail) {
    // The lines must come first after FROM and carry an alias; without one the next word, such as
    // JOIN, would be taken for it.
    static const std::regex kLines(R"(FROM\s+qv_MaterialAppVouchs\s+([A-Za-z_][A-Za-z0-9_]*))", std::regex::icase);
    std::smatch m;
    if (!std::regex_search(tail, m, kLines)) throw std::logic_error("the plan list's view reads no plan lines");
    return m[1].str();
}

// Derived from the view's own text, so that a column added to it reaches both forms.
LeanView MakeLeanView() {
    const std::string script = schema_detail::PlanListViewScript();
    const size_t select = script.find("SELECT ");
    const size_t from = script.find("\nFROM ");
    if (select == std::string::npos || from == std::string::npos)
        throw std::logic_error("the plan list's view has no select list");
    // The left-joined tables' aliases: "LEFT JOIN table alias ON ...".
    static const std::regex kLeftJoin(R"(LEFT JOIN\s+\S+\s+([A-Za-z_][A-Za-z0-9_]*)\s+ON)");
    std::vector<std::string> joined;
    std::string kept;
    std::string tail = script.substr(from + 1);
    // The closing semicolon has to go, as the text ends up inside brackets.
    tail = tail.substr(0, tail.find(';'));
    const std::string storedCode = ", " + LinesAlias(tail) + ".cpcode AS " + kStoredNoPurchaseCode;
    std::string line, whole;
    for (size_t at = 0; at <= tail.size();) {
        const size_t end = std::min(tail.find('\n', at), tail.size());
        line = Trimmed(tail.substr(at, end - at));
        std::smatch m;
        if (!line.empty()) whole += " " + line;
        // A left join's line is dropped from `kept` and its alias noted. A condition continued on
        // the next line would stay behind in `kept` without its join. Leaving the joins out keeps
        // the same lines only while each join finds at most one row per line.
        if (std::regex_search(line, m, kLeftJoin))
            joined.push_back(m[1].str());
        else if (!line.empty())
            kept += " " + line;
        at = end + 1;
    }
    std::string pattern;
    for (const std::string& alias : joined) pattern += (pattern.empty() ? "" : "|") + alias;
    // The alias must stand as a whole word before the dot: for an alias i, "i.x" matches and
    // "ai.x" does not.
    const std::regex readsJoined(R"((^|[^A-Za-z0-9_])()" + pattern + R"()\.)");
    LeanView lean;
    std::string columns, all;
    for (const std::string& item : SelectItems(script.substr(select + 7, from - select - 7))) {
        all += (all.empty() ? "" : ", ") + item;
        // One reference to a joined table is enough: an item that mixes it with the line's own
        // columns can't be computed without the join.
        if (std::regex_search(item, readsJoined))
            lean.joinedNames.push_back(ShownName(item));
        else
            columns += (columns.empty() ? "" : ", ") + item;
    }
    lean.source = "(select " + columns + kept + ")";
    lean.sourceWithCode = "(select " + columns + storedCode + kept + ")";
    lean.viewWithCode = "(select " + all + storedCode + whole + ")";
    return lean;
}

const LeanView& Lean() {
    // Built at the first call and kept; if the build throws, the next call tries again.
    static const LeanView lean = MakeLeanView();
    return lean;
}

}  // namespace

const std::vector<std::string>& PlanListJoinedNames() { return Lean().joinedNames; }

std::string PlanListOwnColumns() { return Lean().source; }

namespace {

bool NamesAJoinedColumn(const std::string& sql) {
    const std::vector<std::string>& joined = Lean().joinedNames;
    // Whole words are compared in lower case, wherever they stand, even in a quoted string; a
    // needless hit costs only the joins. A `*` names no column, so a statement that wants the
    // joined ones must spell them out.
    for (size_t i = 0; i < sql.size();) {
        const unsigned char c = static_cast<unsigned char>(sql[i]);
        if (!std::isalpha(c) && c != '_') {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < sql.size() && (std::isalnum(static_cast<unsigned char>(sql[end])) || sql[end] == '_')) ++end;
        if (std::find(joined.begin(), joined.end(), Lower(sql.substr(i, end - i))) != joined.end()) return true;
        i = end;
    }
    return false;
}

}  // namespace

std::string PlanListLinesFor(const std::string& sql) {
    return NamesAJoinedColumn(sql) ? "qv_kcmaterialapplist" : PlanListOwnColumns();
}

std::string PlanListLinesWithStoredCodeFor(const std::string& sql) {
    return NamesAJoinedColumn(sql) ? Lean().viewWithCode : Lean().sourceWithCode;
}

}  // namespace db
