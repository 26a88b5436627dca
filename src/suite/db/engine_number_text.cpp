#include "suite/db/engine_number_text.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace suite {

std::string_view EngineIntegerText(long long value, char* room) {
    const auto end = std::to_chars(room, room + kEngineNumberRoom, value).ptr;
    return {room, static_cast<std::size_t>(end - room)};
}

std::string_view EngineRealText(double value, char* room) {
    // From 1e100 up the engine scales by a power of ten a double holds inexactly: its last digit
    // strays.
    if (!std::isfinite(value) || std::fabs(value) >= 1e100) return {};
    char* out = room;
    // The engine writes no sign for a negative zero.
    if (value == 0) {
        std::memcpy(out, "0.0", 3);
        return {room, 3};
    }
    if (value < 0) {
        *out++ = '-';
        value = -value;
    }
    // The value's first 18 significant digits ("d.ddd…e±x"). The engine rounds at the 15th by adding
    // half its unit to the value held with some 19 digits: where the 16th to 18th lie within two
    // thousandths of that half, which way it rounds is not known here.
    char exact[40];
    const auto made = std::to_chars(exact, exact + sizeof exact, value, std::chars_format::scientific, 17);
    if (made.ec != std::errc()) return {};
    char digits[18];
    digits[0] = exact[0];
    std::memcpy(digits + 1, exact + 2, 17);
    int exponent = 0;
    const char* sign = exact + 20;  // after "d.", 17 digits and 'e'; from_chars takes no '+'
    std::from_chars(sign + (*sign == '+'), made.ptr, exponent);
    const int rest = (digits[15] - '0') * 100 + (digits[16] - '0') * 10 + (digits[17] - '0');
    if (rest >= 498 && rest <= 501) return {};
    if (rest > 500) {
        int at = 14;
        while (at >= 0 && digits[at] == '9') digits[at--] = '0';
        if (at >= 0) {
            ++digits[at];
        } else {
            digits[0] = '1';
            ++exponent;
        }
    }
    int significant = 15;
    while (significant > 1 && digits[significant - 1] == '0') --significant;
    if (exponent < -4 || exponent > 14) {
        *out++ = digits[0];
        *out++ = '.';
        if (significant == 1) *out++ = '0';
        for (int i = 1; i < significant; ++i) *out++ = digits[i];
        *out++ = 'e';
        *out++ = exponent < 0 ? '-' : '+';
        const int magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude >= 100) *out++ = static_cast<char>('0' + magnitude / 100);
        *out++ = static_cast<char>('0' + magnitude / 10 % 10);
        *out++ = static_cast<char>('0' + magnitude % 10);
    } else if (exponent < 0) {
        *out++ = '0';
        *out++ = '.';
        for (int i = -1; i > exponent; --i) *out++ = '0';
        for (int i = 0; i < significant; ++i) *out++ = digits[i];
    } else {
        for (int i = 0; i <= exponent; ++i) *out++ = i < significant ? digits[i] : '0';
        *out++ = '.';
        if (significant <= exponent + 1) *out++ = '0';
        for (int i = exponent + 1; i < significant; ++i) *out++ = digits[i];
    }
    return {room, static_cast<std::size_t>(out - room)};
}

}  // namespace suite
