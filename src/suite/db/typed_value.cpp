/*
 * Reads typed text character by character and answers with a fault text, or an empty one when the
 * value fits. TypedValueFault chooses the check by the schema type, which DocumentColumnType can
 * read from a document: dates go to ReadsAsDate, numbers to NumberFault, and other types pass.
 * DateTextAsStored leans on ReadsAsDate too: it splits its text at each non-digit and checks
 * nothing itself.
 */
#include "suite/db/typed_value.h"

#include <cctype>
#include <exception>
#include <optional>

#include "suite/base/decimal.h"
#include "suite/base/text.h"
#include "suite/base/typed_number.h"
#include "suite/db/xml_document.h"

namespace suite {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// 2000 and 2024 are leap years, 1900 is not.
bool LeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// Reads 1 to `most` digits at `i`; false when there is none.
bool ReadNumber(const std::string& t, size_t& i, size_t most, int& out) {
    size_t start = i;
    out = 0;
    while (i < t.size() && IsDigit(t[i]) && i - start < most) out = out * 10 + (t[i++] - '0');
    // Digits past the limit stay unread and fail the caller's next test: in "2024-123-1" the month
    // stops at 12 and "3" stands where the separator must be.
    return i > start;
}

}  // namespace

bool IsCalendarDay(int year, int month, int day) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is checked before it indexes the table below; 0 or 13 would read outside it.
    if (month < 1 || month > 12 || day < 1) return false;
    return day <= (month == 2 && LeapYear(year) ? 29 : days[month - 1]);
}

bool ReadsAsDate(const std::string& text) {
    std::string t = Trim(text, " \t");
    size_t i = 0;
    int year = 0, month = 0, day = 0;
    // The year needs all four digits: "24-1-5" stops with i at 2.
    if (!ReadNumber(t, i, 4, year) || i != 4) return false;
    if (i >= t.size()) return false;
    char sep = t[i];
    if (sep != '-' && sep != '/' && sep != '.') return false;
    ++i;
    // The second separator must repeat the first, so "2024-1/5" is refused.
    if (!ReadNumber(t, i, 2, month) || i >= t.size() || t[i] != sep) return false;
    ++i;
    if (!ReadNumber(t, i, 2, day)) return false;
    if (year < 1753 || !IsCalendarDay(year, month, day)) return false;
    if (i == t.size()) return true;
    // An optional time of day.
    if (t[i] != ' ' && t[i] != 'T') return false;
    ++i;
    int hour = 0, minute = 0, second = 0;
    if (!ReadNumber(t, i, 2, hour) || i >= t.size() || t[i] != ':') return false;
    ++i;
    if (!ReadNumber(t, i, 2, minute)) return false;
    if (i < t.size() && t[i] == ':') {
        ++i;
        if (!ReadNumber(t, i, 2, second)) return false;
    }
    // Nothing may follow the time, so fractions of a second and zone suffixes are refused.
    return i == t.size() && hour < 24 && minute < 60 && second < 60;
}

std::string DateTextAsStored(const std::string& text) {
    if (!ReadsAsDate(text)) return text;
    std::string out, digits;
    int part = 0;  // year, month, day, hour, minute, second
    auto flush = [&] {
        const size_t width = part == 0 ? 4 : 2;
        out += std::string(digits.size() < width ? width - digits.size() : 0, '0') + digits;
        digits.clear();
    };
    // Each non-digit ends a part, and the part's number, not the typed character, decides what is
    // written for it. "2026/1/5 8:05" gives "2026-", "01-", "05 ", "08:", and the last flush adds
    // "05".
    for (char c : Trim(text, " \t")) {
        if (IsDigit(c)) {
            digits += c;
            continue;
        }
        flush();
        out += part < 2 ? '-' : part == 2 ? ' ' : ':';
        ++part;
    }
    // The last part has no separator after it to flush it.
    flush();
    return out;
}

std::string NumberFault(const std::string& typed, bool whole) {
    const std::string text = PlainTypedNumber(typed);
    std::optional<Decimal> value;
    // Parse fails in two ways: an empty result for text that is no number, an exception for one
    // beyond its range.
    try {
        value = Decimal::Parse(text);
        if (!value) return "不是数字";
    } catch (const std::exception&) {
        return "数值超出范围";
    }
    const std::string plain = value->ToString();
    const size_t point = plain.find('.');
    // Counts the digits before the point without the sign: "-123.5" has its point at 4, less 1 for
    // the sign, so 3.
    if ((point == std::string::npos ? plain.size() : point) - (plain[0] == '-' ? 1 : 0) >
        static_cast<size_t>(kExactDigits))
        return "整数位超过 " + std::to_string(kExactDigits) + " 位, 无法精确保存";
    // The digits as typed: Parse rounds what it cannot hold, and REAL rounds beyond 15 digits.
    const std::string& t = text;
    size_t i = (!t.empty() && (t[0] == '+' || t[0] == '-')) ? 1 : 0;
    std::string digits;
    long long fraction = 0;
    bool inFraction = false;
    for (; i < t.size() && (IsDigit(t[i]) || t[i] == '.'); ++i) {
        if (t[i] == '.') {
            inFraction = true;
            continue;
        }
        digits += t[i];
        if (inFraction) ++fraction;
    }
    // "1.25e1" has 2 decimals less 1, so 1, as 12.5 has; "5e-3" has 0 plus 3. The text has passed
    // Parse, so what stops the loop above is taken for the exponent's letter.
    if (i < t.size()) fraction -= std::stoll(t.substr(i + 1));  // an exponent moves the point
    // Trailing zeros of the fraction say nothing.
    while (fraction > 0 && !digits.empty() && digits.back() == '0') {
        digits.pop_back();
        --fraction;
    }
    size_t first = digits.find_first_not_of('0');
    // Only zeros: nothing can be lost, and zero is whole.
    if (first == std::string::npos) return {};
    // Zeros at either end are not significant: 0.0012 and 1200 both count two digits.
    std::string significant = digits.substr(first);
    while (significant.size() > 1 && significant.back() == '0') significant.pop_back();
    // The exponent and trailing zeros are already settled, so "1.5e1" and "3.00" pass as whole.
    if (whole && fraction > 0) return "必须是整数";
    if (fraction > Decimal::kScale) return "小数位数超过 " + std::to_string(Decimal::kScale) + " 位, 无法精确保存";
    if (static_cast<int>(significant.size()) > kExactDigits)
        return "有效数字超过 " + std::to_string(kExactDigits) + " 位, 无法精确保存";
    return {};
}

std::string DocumentColumnType(const pugi::xml_document& doc, const std::string& column) {
    // A missing step gives a null node, whose children are an empty range, so a document without a
    // schema falls through to the empty answer.
    pugi::xml_node type = doc.child("xml").child("s:Schema").child("s:ElementType");
    for (pugi::xml_node attribute : type.children("s:AttributeType")) {
        std::string name = attribute.attribute("name").value();
        if (SameText(name, column)) return attribute.child("s:datatype").attribute("dt:type").value();
    }
    return {};
}

bool IsNumberType(const std::string& dtType) {
    // The five types WriteDataType gives to number columns; one added there must be added here, or
    // TypedValueFault lets its values through unchecked.
    return dtType == "number" || dtType == "float" || dtType == "i2" || dtType == "int" || dtType == "i8";
}

std::string TypedValueFault(const std::string& dtType, const std::string& text) {
    if (Trim(text, " \t").empty()) return {};
    if (dtType == "dateTime") return ReadsAsDate(text) ? std::string() : "不是有效的日期";
    // Whole-number items take any number: their rules round or refuse a fraction themselves.
    if (IsNumberType(dtType)) return NumberFault(text);
    return {};
}

}  // namespace suite
