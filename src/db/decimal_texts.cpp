/*
 * Adds two decimal numbers digit by digit as text, so no binary rounding enters. Each operand is
 * split into sign and digits, then both are padded to one width so that an index means the same
 * decimal place in each. The sum or difference is worked from the right as on paper; leading zeros
 * are cut at the end, trailing decimals stay.
 */
#include "db/decimal_texts.h"

#include <algorithm>
#include <cctype>

namespace db {
namespace {

struct Digits {
    bool negative = false;
    // Views into the caller's text, valid only as long as that text is.
    std::string_view whole, fraction;
};

// Refuses "", "-", ".5", "5." and "+5"; a text without a point gets an empty fraction, which
// passes the digit test.
std::optional<Digits> Parse(std::string_view text) {
    Digits d;
    if (!text.empty() && text.front() == '-') {
        d.negative = true;
        text.remove_prefix(1);
    }
    const std::size_t point = text.find('.');
    d.whole = text.substr(0, point);
    if (point != std::string_view::npos) {
        d.fraction = text.substr(point + 1);
        if (d.fraction.empty()) return std::nullopt;
    }
    const auto digits = [](std::string_view part) {
        return std::all_of(part.begin(), part.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    };
    if (d.whole.empty() || !digits(d.whole) || !digits(d.fraction)) return std::nullopt;
    return d;
}

// The digits of `d` with `wholes` whole digits and `scale` decimals, no point: both operands aligned.
std::string Aligned(const Digits& d, std::size_t wholes, std::size_t scale) {
    // Both differences are unsigned, so `wholes` and `scale` must not be below the sizes in `d`;
    // the maxima taken in AddDecimalTexts ensure it.
    std::string out(wholes - d.whole.size(), '0');
    out.append(d.whole);
    out.append(d.fraction);
    out.append(scale - d.fraction.size(), '0');
    return out;
}

}  // namespace

std::optional<std::string> AddDecimalTexts(std::string_view a, std::string_view b) {
    const std::optional<Digits> x = Parse(a), y = Parse(b);
    if (!x || !y) return std::nullopt;
    const std::size_t scale = std::max(x->fraction.size(), y->fraction.size());
    // A digit more for the carry.
    const std::size_t wholes = std::max(x->whole.size(), y->whole.size()) + 1;
    // "-12.50" and "2.5" become "01250" and "00250"; their signs differ, so the digits left are
    // "01000", written "-10.00".
    std::string p = Aligned(*x, wholes, scale), q = Aligned(*y, wholes, scale);
    bool negative = x->negative;
    if (x->negative == y->negative) {
        int carry = 0;
        for (std::size_t i = p.size(); i-- > 0;) {
            const int digit = (p[i] - '0') + (q[i] - '0') + carry;
            p[i] = static_cast<char>('0' + digit % 10);
            carry = digit / 10;
        }
    } else {
        // The larger magnitude less the smaller, with the larger's sign (equal widths compare as text).
        if (p < q) {
            std::swap(p, q);
            negative = y->negative;
        }
        // No borrow is left over at the end, as p is not less than q.
        int borrow = 0;
        for (std::size_t i = p.size(); i-- > 0;) {
            int digit = (p[i] - '0') - (q[i] - '0') - borrow;
            borrow = digit < 0;
            if (borrow) digit += 10;
            p[i] = static_cast<char>('0' + digit);
        }
    }
    std::string whole = p.substr(0, p.size() - scale);
    // For all zeros the search gives npos and the minimum keeps the last one: "000" becomes "0".
    const std::size_t first = std::min(whole.find_first_not_of('0'), whole.size() - 1);
    whole.erase(0, first);
    const std::string fraction = p.substr(p.size() - scale);
    // The server writes no sign before a zero.
    if (p.find_first_not_of('0') == std::string::npos) negative = false;
    return (negative ? "-" : "") + whole + (scale ? "." + fraction : std::string());
}

}  // namespace db
