/*
 * Replaces date placeholders in a script line with text computed from the business date.
 * ExpandScriptDates finds the brace pairs, Replacement decides what each stands for, and DayOf and
 * Text convert between text and a day count. The business date is parsed only when a placeholder
 * needs it, so a bad one goes unnoticed on lines without any.
 */
#include "suite/console/script_dates.h"

#include <chrono>
#include <cstdio>

#include "suite/base/error.h"

namespace suite {
namespace {

std::chrono::sys_days DayOf(const std::string& date) {
    using namespace std::chrono;
    unsigned y = 0, m = 0, d = 0;
    char tail = 0;
    // The extra %c makes the count 4 when anything follows the day, and the length test refuses
    // short forms such as 2024-1-5.
    if (date.size() != 10 || std::sscanf(date.c_str(), "%4u-%2u-%2u%c", &y, &m, &d, &tail) != 3)
        throw Error(-1, "营业日期应为 YYYY-MM-DD: " + date);
    const year_month_day ymd{year{static_cast<int>(y)}, month{m}, day{d}};
    if (!ymd.ok()) throw Error(-1, "营业日期不是有效的日期: " + date);
    return sys_days{ymd};
}

std::string Text(std::chrono::sys_days when) {
    const std::chrono::year_month_day ymd{when};
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()));
    return buf;
}

// The text a placeholder stands for; false for braces that hold no placeholder of ours.
bool Replacement(const std::string& inner, const std::string& businessDate, std::string& out) {
    if (inner == "year" || inner == "month") {
        const std::string day = Text(DayOf(businessDate));
        // Going through a number drops the leading zero: 2024-03-05 gives "03", then "3".
        out = inner == "year" ? day.substr(0, 4) : std::to_string(std::stoi(day.substr(5, 2)));
        return true;
    }
    if (inner.rfind("date", 0) != 0) return false;
    const std::string offset = inner.substr(4);
    if (offset.empty()) {
        out = Text(DayOf(businessDate));
        return true;
    }
    // Words that merely begin with date, such as {database}, are left alone; after a sign, a
    // malformed count is an error.
    if (offset[0] != '+' && offset[0] != '-') return false;
    const std::string digits = offset.substr(1);
    if (digits.empty() || digits.size() > 5 ||
        digits.find_first_not_of("0123456789") != std::string::npos)
        throw Error(-1, "日期占位应为 {date}, {date+天数} 或 {date-天数}: {" + inner + "}");
    // At most five digits get here, so stoi cannot overflow. For 2024-02-28, {date+2} gives
    // 2024-03-01.
    const int days = std::stoi(digits) * (offset[0] == '-' ? -1 : 1);
    out = Text(DayOf(businessDate) + std::chrono::days{days});
    return true;
}

}  // namespace

std::string ExpandScriptDates(const std::string& line, const std::string& businessDate) {
    std::string result;
    size_t from = 0;
    for (size_t open = line.find('{'); open != std::string::npos; open = line.find('{', from)) {
        const size_t close = line.find('}', open);
        if (close == std::string::npos) break;
        std::string value;
        result += line.substr(from, open - from);
        if (Replacement(line.substr(open + 1, close - open - 1), businessDate, value))
            result += value;
        else
            result += line.substr(open, close - open + 1);
        // Continues behind the closing brace, so inserted text is not scanned again.
        from = close + 1;
    }
    return result + line.substr(from);
}

}  // namespace suite
