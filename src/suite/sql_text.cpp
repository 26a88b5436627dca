/*
 * Small helpers that put values and conditions into SQL text, and a check for plain, possibly
 * dotted column names.
 */
#include "sql_text.h"

#include <cctype>

namespace suite {

std::string QuoteSql(const std::string& value) {
    std::string out = "'";
    for (char c : value) {
        // The doubled quote keeps the literal open: it's becomes 'it''s'.
        if (c == '\'') out += '\'';
        out += c;
    }
    return out + "'";
}

// An empty condition stays empty instead of turning into a bare pair of parentheses.
std::string Bracket(const std::string& condition) { return condition.empty() ? condition : "(" + condition + ")"; }

std::string QuoteSqlList(const std::vector<std::string>& values) {
    std::string out;
    for (size_t i = 0; i < values.size(); ++i) out += (i ? "," : "") + QuoteSql(values[i]);
    return out;
}

// Accepts T.cCode; rejects an empty text, .a, a., a..b and 1a.
bool IsColumnReference(const std::string& text) {
    if (text.empty() || text.front() == '.' || text.back() == '.') return false;
    bool previousDot = false;
    for (char c : text) {
        unsigned char u = static_cast<unsigned char>(c);
        if (c == '.') {
            if (previousDot) return false;
            previousDot = true;
            continue;
        }
        previousDot = false;
        if (!std::isalnum(u) && c != '_') return false;
    }
    return !std::isdigit(static_cast<unsigned char>(text.front()));
}

}  // namespace suite
