/*
 * Builds and checks the pieces of SQL that are put together as text. Both quoting functions share
 * Quoted, which doubles the quote character inside the value, and QuoteSqlList builds on QuoteSql.
 * An empty list gives an empty text, so a caller placing it in IN (...) has to handle that case.
 */
#include "suite/db/sql_text.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <utility>

#include "suite/base/text.h"

namespace suite {

namespace {
std::string Quoted(const std::string& text, char quote) {
    std::string out(1, quote);
    for (char c : text) {
        if (c == quote) out += quote;
        out += c;
    }
    return out + quote;
}
}  // namespace

std::string QuoteSql(const std::string& value) { return Quoted(value, '\''); }

std::string QuoteIdent(const std::string& name) { return Quoted(name, '"'); }

std::string FoldedName(std::string name) { return Lower(std::move(name)); }

std::string Bracket(const std::string& condition) { return condition.empty() ? condition : "(" + condition + ")"; }

std::string QuoteSqlList(const std::vector<std::string>& values) {
    std::string out;
    for (size_t i = 0; i < values.size(); ++i) out += (i ? "," : "") + QuoteSql(values[i]);
    return out;
}

bool IsColumnReference(const std::string& text) {
    if (text.empty() || text.front() == '.' || text.back() == '.') return false;
    bool previousDot = false;
    for (char c : text) {
        unsigned char u = static_cast<unsigned char>(c);
        if (c == '.') {
            // An empty part between two dots is refused, as in "a..b"; dots at either end were
            // refused above.
            if (previousDot) return false;
            previousDot = true;
            continue;
        }
        previousDot = false;
        if (!std::isalnum(u) && c != '_') return false;
    }
    return !std::isdigit(static_cast<unsigned char>(text.front()));
}

int CompareNoCase(std::string_view a, std::string_view b) {
    // The length limit is needed because a string_view need not end in a zero byte. Only the
    // common length is compared, so "ab" and "ABC" tie here and the sizes decide: -1.
    const int r = sqlite3_strnicmp(a.data(), b.data(), static_cast<int>(std::min(a.size(), b.size())));
    if (r != 0) return r;
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

}  // namespace suite
