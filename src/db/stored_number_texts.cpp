/*
 * Builds SQL fragments that tell numbers from texts by the engine's typeof, and reads or refuses
 * the texts found. SumStoredNumbers joins these pieces: one query sums the real numbers and counts
 * the texts, and a second fetches the texts only when that count is not zero. StoredTextValue
 * stops at the first text that is no number, while RefuseStoredTexts gathers many rows into one
 * refusal.
 */
#include "db/stored_number_texts.h"

#include <optional>

#include "suite/base/typed_number.h"

namespace db {
namespace {

// A figure's refusal names this many texts; the rest are counted.
constexpr size_t kNamed = 10;

std::string Named(const StoredNumberText& found) { return found.row + " " + found.column + "[" + found.text + "]"; }

}  // namespace

bool NumbersMayBeTexts(const suite::Connection& conn) { return conn.GetDialect() != suite::Dialect::Server; }

std::string HoldsText(const std::string& column) {
    return "(typeof(" + column + ") = 'text' and length(trim(" + column + ")) > 0)";
}

std::string StoredNumberOnly(const suite::Connection& conn, const std::string& column) {
    if (!NumbersMayBeTexts(conn)) return column;
    return "(case when typeof(" + column + ") = 'text' then null else " + column + " end)";
}

// Over no rows this sum is NULL, not 0, so a reader must take NULL as none.
std::string StoredTextCount(const suite::Connection& conn, const std::string& column) {
    if (!NumbersMayBeTexts(conn)) return "0";
    return "sum(typeof(" + column + ") = 'text')";
}

std::string PlanLinePosition(const std::string& line) {
    return "(select count(*) from qv_MaterialAppVouchs n where n.id = " + line + ".id and n.autoid <= " + line +
           ".autoid)";
}

std::string PlanLineName(const std::string& planCode, const std::string& position) {
    return "Tavrel单[" + planCode + "]第" + position + "行";
}

suite::Decimal StoredTextValue(const StoredNumberText& found, const std::string& purpose) {
    const std::optional<suite::Decimal> value = suite::ParseTypedNumber(found.text);
    if (!value) throw StoredNumberRefusal(Named(found) + "不是数字, 无法" + purpose + ": 请改正后重试");
    return *value;
}

// `from` must end in a where condition, since the second query appends " and ..." to it. Both
// queries bind the same `params`, so `column` and `rowName` may bring no parameters of their own.
std::optional<suite::Decimal> SumStoredNumbers(suite::Connection& conn, const std::string& column,
                                               const std::string& from, const suite::Params& params,
                                               const std::string& rowName, const std::string& caption,
                                               const std::string& purpose) {
    std::optional<suite::FileEngineStatements> storageClasses;
    if (NumbersMayBeTexts(conn)) storageClasses.emplace(conn);
    suite::Recordset sums = conn.Query(
        "select sum(" + StoredNumberOnly(conn, column) + "), " + StoredTextCount(conn, column) + from, params);
    std::optional<suite::Decimal> sum;
    if (!sums.Eof() && !sums.Field(0).IsNull()) sum = sums.Field(0).Dec();
    if (sums.Eof() || sums.Field(1).DecOrZero().IsZero()) return sum;
    suite::Recordset texts = conn.Query("select " + rowName + ", " + column + from + " and " + HoldsText(column), params);
    // With 10 and 2 stored as numbers and "5" as text, the first query gives 12 and a count of 1,
    // and this loop makes it 17. If only blank texts were counted, the loop adds nothing and the
    // sum stays as it was, possibly none.
    for (; !texts.Eof(); texts.MoveNext())
        sum = sum.value_or(suite::Decimal()) +
              StoredTextValue({texts.Field(0).Text(), caption, texts.Field(1).Text()}, purpose);
    return sum;
}

void RefuseStoredTexts(const std::vector<StoredNumberText>& found, const std::string& purpose) {
    if (found.empty()) return;
    std::string named;
    for (size_t i = 0; i < found.size() && i < kNamed; ++i) {
        // A text that reads as a number is refused too; only the wording differs.
        const bool number = suite::ParseTypedNumber(found[i].text).has_value();
        named += "\n" + Named(found[i]) + (number ? "存为文字, 不是存储的数字" : "不是数字");
    }
    // With 12 found, ten are named and this line gives the total, 12, not the 2 left out.
    if (found.size() > kNamed) named += "\n……等共" + std::to_string(found.size()) + "处";
    throw StoredNumberRefusal("以下记录的数字栏存有文字, 无法" + purpose + ", 请改正后重试:" + named);
}

}  // namespace db
