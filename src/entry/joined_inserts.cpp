/*
 * Joins neighbouring inserts of identical text into multi-row statements and executes them in one
 * call. Rows keep their order and their values are appended in that order, so each repeated group
 * of placeholders meets the values of its own row. An insert whose text lacks the expected values
 * clause becomes a statement of its own.
 */
#include "entry/joined_inserts.h"

#include <algorithm>
#include <string>

namespace entry {
namespace {

constexpr size_t kMaxRows = 256;
// Below both engines' bound on the values of one statement.
constexpr size_t kMaxValues = 30000;
constexpr const char* kValues = ") Values (";

// Where the values group of an insert begins ("(?,?,...)"), or npos for another statement.
size_t ValuesGroupAt(const std::string& text) {
    const size_t at = text.rfind(kValues);
    return at == std::string::npos ? at : at + std::char_traits<char>::length(kValues) - 1;
}

size_t LargestPowerOfTwoUpTo(size_t n) {
    size_t p = 1;
    while (p * 2 <= n) p *= 2;
    return p;
}

}  // namespace

std::vector<suite::Statement> JoinedInserts(const std::vector<SqlStatement>& inserts) {
    std::vector<suite::Statement> out;
    for (size_t first = 0; first < inserts.size();) {
        const std::string& text = inserts[first].text;
        size_t end = first + 1;
        while (end < inserts.size() && inserts[end].text == text) ++end;
        const size_t group = ValuesGroupAt(text);
        const size_t perRow = std::max<size_t>(1, inserts[first].params.size());
        // With 200 values a row the bound is 30000 / 200 = 150 rows, so 300 such inserts leave as
        // statements of 128, 128, 32, 8 and 4 rows.
        const size_t most = group == std::string::npos ? 1 : std::min(kMaxRows, std::max<size_t>(1, kMaxValues / perRow));
        while (first < end) {
            const size_t rows = LargestPowerOfTwoUpTo(std::min(most, end - first));
            suite::Statement s{text, {}};
            // Everything from the opening bracket on is repeated for each further row, so the
            // values group has to end the insert.
            for (size_t r = 1; r < rows; ++r) s.sql += "," + text.substr(group);
            for (size_t r = 0; r < rows; ++r)
                s.params.insert(s.params.end(), inserts[first + r].params.begin(), inserts[first + r].params.end());
            out.push_back(std::move(s));
            first += rows;
        }
    }
    return out;
}

long long ExecuteInserts(suite::Connection& conn, const std::vector<SqlStatement>& inserts) {
    return conn.ExecuteAll(JoinedInserts(inserts));
}

}  // namespace entry
