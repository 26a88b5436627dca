/*
 * Formats numeric text by a pattern of 0, #, comma and point: FormatDigits derives the decimals
 * and Decimal rounds to them. Text that is no number, or a pattern with other characters, leaves
 * the text unchanged.
 */
#include "suite/base/number_format.h"

#include "suite/base/decimal.h"

namespace suite {

int FormatDigits(const std::string& format) {
    if (format.empty() || format.find_first_not_of("0#,.") != std::string::npos) return -1;
    if (format.find_first_of("0#") == std::string::npos) return -1;
    size_t dot = format.find('.');
    if (dot == std::string::npos) return 0;
    int digits = 0;
    for (size_t i = dot + 1; i < format.size() && (format[i] == '0' || format[i] == '#'); ++i) ++digits;
    return digits;
}

std::string FixedDigits(const std::string& text, int digits) {
    if (digits < 0) return text;
    auto number = Decimal::Parse(text);
    return number ? number->Fixed(digits) : text;
}

std::string ApplyNumberFormat(const std::string& text, const std::string& format) {
    int digits = FormatDigits(format);
    if (digits < 0) return text;
    auto number = Decimal::Parse(text);
    if (!number) return text;
    std::string fixed = number->Fixed(digits);
    if (format.find(',') == std::string::npos) return fixed;
    // Grouping starts after the sign, or "-123" would become "-,123".
    size_t begin = fixed[0] == '-' ? 1 : 0;
    size_t end = fixed.find('.');
    if (end == std::string::npos) end = fixed.size();
    std::string grouped = fixed.substr(0, begin);
    for (size_t i = begin; i < end; ++i) {
        // A comma goes where a multiple of three digits remains: "-1234567.50" has end 8, so
        // commas precede indexes 2 and 5, giving "-1,234,567.50".
        if (i > begin && (end - i) % 3 == 0) grouped += ',';
        grouped += fixed[i];
    }
    return grouped + fixed.substr(end);
}

}  // namespace suite
