/*
 * Builds the server's SQL text for date arithmetic and formats; nothing is computed here, the
 * server evaluates the expressions. ServerMoment wraps a time value in one expression per
 * modifier, and ServerStrftime formats the result through ConcatenatedFormat, which splits the
 * format and asks a callback for each conversion. Whatever has no exact counterpart ends in
 * RefuseConstruct.
 */
#include "suite/db/sql_dialect_dates.h"

#include <cctype>
#include <regex>

#include "suite/base/text.h"
#include "suite/db/database.h"
#include "suite/db/sql_text.h"

namespace suite {
namespace {

constexpr int kStatementFailed = -2147217900;  // the client's "statement failed" number

// Months and years move the year and month and keep the day, which then runs over into the next
// month where the month is shorter; the server's own month arithmetic would stop at its last day.
std::string PlusCalendar(const std::string& at, const std::string& interval) {
    // Adding the interval to the first of the month avoids the server's cut to the last day; the
    // offset within the month is added afterwards. 2024-02-29 plus one year gives 2025-02-01 plus
    // 28 days, so 2025-03-01.
    const std::string month = "date_trunc('month', " + at + ")";
    return "(" + month + " + " + interval + " + (" + at + " - " + month + "))";
}

std::string Moved(const std::string& at, const DateModifier& modifier) {
    // The unit is unknown until the statement runs, so the calendar form serves for all: with days
    // or hours the month start cancels out and the plain sum remains.
    if (!modifier.literal) return PlusCalendar(at, "CAST(" + modifier.text + " AS interval)");
    static const std::regex count(R"(\s*([+-]?)(\d+)\s+(day|hour|minute|second|month|year)s?\s*)");
    static const std::regex start(R"(\s*start of (day|month|year)\s*)");
    const std::string text = Lower(modifier.text);
    std::smatch m;
    if (std::regex_match(text, m, start)) return "date_trunc('" + m[1].str() + "', " + at + ")";
    if (!std::regex_match(text, m, count)) RefuseConstruct("日期修饰 " + QuoteSql(modifier.text));
    const std::string interval = "CAST('" + m[1].str() + m[2].str() + " " + m[3].str() + "s' AS interval)";
    if (m[3] == "month" || m[3] == "year") return PlusCalendar(at, interval);
    return "(" + at + " + " + interval + ")";
}

// The bigint step keeps a decimal point out of the text.
std::string Text(const std::string& number) { return "CAST(CAST(" + number + " AS bigint) AS text)"; }

}  // namespace

void RefuseConstruct(const std::string& construct) {
    throw DbError(kStatementFailed, "数据库语句无法照样在数据库服务器上执行: " + construct);
}

std::string ServerMoment(const std::string& value, bool now, const std::vector<DateModifier>& modifiers) {
    // Both branches give a timestamp without time zone, so the session's time zone does not shift
    // the later steps.
    std::string at = now ? "(statement_timestamp() AT TIME ZONE 'UTC')" : "CAST(" + value + " AS timestamp)";
    for (const DateModifier& modifier : modifiers) at = Moved(at, modifier);
    return at;
}

std::string ConcatenatedFormat(const std::string& format,
                               const std::function<std::string(const std::string& conversion)>& conversion) {
    std::vector<std::string> pieces;
    std::string literal;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            literal += format[i];
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            literal += format[++i];
            continue;
        }
        // Only digits may stand between % and the letter. A format that ends before the letter
        // passes on what is left, possibly an empty text, for the callback to refuse.
        size_t letter = i + 1;
        while (letter < format.size() && std::isdigit(static_cast<unsigned char>(format[letter]))) ++letter;
        const std::string piece = conversion(format.substr(i + 1, letter + 1 - (i + 1)));
        // Pending text goes out before the conversion to keep the order: "%Y-%m" becomes (year ||
        // '-' || month).
        if (!literal.empty()) pieces.push_back(QuoteSql(literal));
        literal.clear();
        pieces.push_back(piece);
        i = letter;
    }
    if (!literal.empty()) pieces.push_back(QuoteSql(literal));
    if (pieces.empty()) return "''";
    std::string out = "(";
    for (size_t p = 0; p < pieces.size(); ++p) out += (p ? " || " : "") + pieces[p];
    return out + ")";
}

std::string ServerStrftime(const std::string& format, const std::string& moment) {
    bool converted = false;
    // %% never reaches this callback, so a format of plain text and %% alone is refused below.
    const std::string out = ConcatenatedFormat(format, [&](const std::string& conversion) {
        converted = true;
        const auto part = [&](const char* pattern) { return "to_char(" + moment + ", '" + pattern + "')"; };
        if (conversion == "Y") return part("YYYY");
        if (conversion == "m") return part("MM");
        if (conversion == "d") return part("DD");
        if (conversion == "H") return part("HH24");
        if (conversion == "M") return part("MI");
        if (conversion == "S") return part("SS");
        if (conversion == "j") return part("DDD");
        if (conversion == "w") return Text("extract(dow from " + moment + ")");
        // Floor comes first because the cast to bigint would round: 10.7 seconds must give 10.
        if (conversion == "s") return Text("floor(extract(epoch from " + moment + "))");
        RefuseConstruct("strftime 的格式 %" + conversion);
    });
    if (!converted) RefuseConstruct("strftime 的格式 " + QuoteSql(format));
    return out;
}

}  // namespace suite
