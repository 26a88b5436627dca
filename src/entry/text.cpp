/*
 * Formats numbers, quotes and escapes text for SQL, and reads a quoted list back into its codes.
 * The helpers share no state and do not call each other.
 */
#include "entry/text.h"

#include <algorithm>
#include <cctype>

#include "suite/db/sql_text.h"

namespace entry {

std::string FormatNumber(const suite::Decimal& value, const std::string& format) {
    size_t dot = format.find('.');
    // Counts zeros from the point on: "0.00" gives 2 places, "0." and a pattern without a point
    // give 0.
    int places = dot == std::string::npos ? 0 : static_cast<int>(std::count(format.begin() + static_cast<long>(dot),
                                                                            format.end(), '0'));
    return value.Fixed(places);
}

std::string QuoteSql(const std::string& value) { return suite::QuoteSql(value); }

std::string LikePrefix(const std::string& prefix) {
    std::string out;
    for (char c : prefix) {
        // The escape character itself is escaped too, otherwise a backslash in the prefix would
        // act on the character after it. "A_1" becomes "A\_1%".
        if (c == '\\' || c == '%' || c == '_') out += '\\';
        out += c;
    }
    return out + "%";
}

std::optional<std::vector<std::string>> ParseQuotedList(const std::string& text) {
    std::vector<std::string> codes;
    size_t i = 0;
    auto skipBlanks = [&] {
        while (i < text.size() && text[i] == ' ') ++i;
    };
    skipBlanks();
    // A blank text is refused, not read as an empty list.
    if (i == text.size()) return std::nullopt;
    while (true) {
        if (i >= text.size() || text[i] != '\'') return std::nullopt;
        ++i;
        std::string code;
        while (true) {
            if (i >= text.size()) return std::nullopt;
            if (text[i] == '\'') {
                // Two apostrophes in a row stand for one inside the code, so 'O''B' yields O'B; a
                // single one ends the code.
                if (i + 1 < text.size() && text[i + 1] == '\'') {
                    code += '\'';
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
            code += text[i++];
        }
        codes.push_back(code);
        skipBlanks();
        if (i == text.size()) return codes;
        if (text[i] != ',') return std::nullopt;
        ++i;
        // The loop now demands another quoted code, so a trailing comma gives nullopt.
        skipBlanks();
    }
}

}  // namespace entry
