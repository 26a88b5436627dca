/*
 * Reads typed numbers in layers. PlainTypedNumber trims the text and drops its commas only if
 * GroupedInThrees accepts them; Decimal::Parse then judges what is left. TypedNumberValue adds the
 * rule for blanks and the refusal, and TypedWholeValue narrows its result to whole numbers.
 */
#include "suite/base/typed_number.h"

#include "suite/base/error.h"

namespace suite {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool AllDigits(std::string_view t, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i)
        if (!IsDigit(t[i])) return false;
    // An empty range is no digits, which refuses ",250".
    return from < to;
}

// [sign] 1 to 3 digits, then one or more ",ddd", then an optional "." with digits.
bool GroupedInThrees(std::string_view t) {
    const size_t begin = !t.empty() && (t[0] == '+' || t[0] == '-') ? 1 : 0;
    const size_t point = t.find('.');
    const size_t end = point == std::string_view::npos ? t.size() : point;
    const size_t comma = t.find(',', begin);
    // A first comma behind the point, as in "1.5,000", is no grouping.
    if (comma == std::string_view::npos || comma > end) return false;
    if (comma - begin > 3 || !AllDigits(t, begin, comma)) return false;
    // Each step covers a comma and three digits. "1,250.50" has its comma at 1 and its point at 5,
    // so one group fits exactly; in "1,25,0" the three places after the comma hold "25," and fail.
    for (size_t at = comma; at < end; at += 4)
        if (t[at] != ',' || at + 4 > end || !AllDigits(t, at + 1, at + 4)) return false;
    return point == std::string_view::npos || point + 1 == t.size() || AllDigits(t, point + 1, t.size());
}

std::string_view Trimmed(std::string_view t) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!t.empty() && blank(t.front())) t.remove_prefix(1);
    while (!t.empty() && blank(t.back())) t.remove_suffix(1);
    return t;
}

}  // namespace

std::string PlainTypedNumber(std::string_view text) {
    const std::string_view t = Trimmed(text);
    std::string plain;
    if (!GroupedInThrees(t)) return std::string(t);
    for (char c : t)
        if (c != ',') plain += c;
    return plain;
}

std::optional<Decimal> ParseTypedNumber(std::string_view text) { return Decimal::Parse(PlainTypedNumber(text)); }

namespace {

[[noreturn]] void Refuse(std::string_view text, std::string_view what, const char* fault) {
    throw Error(13, std::string(what) + "[" + std::string(Trimmed(text)) + "]" + fault);
}

}  // namespace

Decimal TypedNumberValue(std::string_view text, std::string_view what) {
    // Blanks must be caught before parsing to count as 0.
    if (Trimmed(text).empty()) return Decimal();
    std::optional<Decimal> value = ParseTypedNumber(text);
    if (!value) Refuse(text, what, "不是数字");
    return *value;
}

long long TypedWholeValue(std::string_view text, std::string_view what) {
    const Decimal value = TypedNumberValue(text, what);
    // Beyond 18 digits a whole number no longer fits the keys and counts it is read into.
    if (value.Round(0) != value || value > Decimal(999999999999999999LL) || value < Decimal(-999999999999999999LL))
        Refuse(text, what, "不是整数");
    // No fraction is left here: "2.0" passed the check and gives 2, "2.5" was refused.
    return value.Truncate();
}

}  // namespace suite
