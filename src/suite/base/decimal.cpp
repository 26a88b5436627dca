// Exact fixed-point decimal: a signed 128-bit count of 10^-kScale units.
//
// Choices written down here:
// - The representable range is symmetric: |units| <= 2^127 - 1, about 1.7e28 in value. Anything
//   beyond throws suite::Error(6, "溢出") (the number of the suite's overflow error).
// - "Half up" rounds a tie away from zero (-1.005 -> -1.01), as commercial rounding does;
//   Rounding::Down truncates toward zero and Rounding::Up rounds away from zero.
// - Parse accepts [blanks][+|-]digits[.digits][(e|E)[+|-]digits][blanks], also ".5" and "5.";
//   fraction digits beyond kScale are rounded half up. Malformed text gives nullopt, an
//   out-of-range value throws.
// - Round and Fixed take places in [-27, kScale]; places above kScale change nothing, places
//   below -27 count as -27. Divide takes places in the same range (above kScale counts as kScale).
#include "suite/base/decimal.h"

#include <algorithm>
#include <limits>

#include "suite/base/error.h"

namespace suite {
namespace {

using u128 = unsigned __int128;
using i128 = __int128;

constexpr u128 kMaxMagnitude = (static_cast<u128>(1) << 127) - 1;
constexpr int kMinPlaces = -27;

constexpr u128 Pow10(int n) {
    u128 r = 1;
    for (int i = 0; i < n; ++i) r *= 10;
    return r;
}
constexpr u128 kUnit = Pow10(Decimal::kScale);

[[noreturn]] void Overflow() { throw Error(6, "溢出"); }

u128 Magnitude(i128 v) { return v < 0 ? static_cast<u128>(0) - static_cast<u128>(v) : static_cast<u128>(v); }

i128 Signed(bool negative, u128 magnitude) {
    if (magnitude > kMaxMagnitude) Overflow();
    i128 v = static_cast<i128>(magnitude);
    return negative ? -v : v;
}

u128 MulChecked(u128 a, u128 b) {
    u128 r;
    if (__builtin_mul_overflow(a, b, &r)) Overflow();
    return r;
}
u128 AddChecked(u128 a, u128 b) {
    u128 r;
    if (__builtin_add_overflow(a, b, &r)) Overflow();
    return r;
}

// Whether a quotient q with remainder r of a division by d is to be raised by one.
bool RoundsAway(u128 r, u128 d, Rounding mode) {
    if (r == 0) return false;
    switch (mode) {
        case Rounding::Down: return false;
        case Rounding::Up: return true;
        case Rounding::HalfUp: return r >= d - r;  // r >= d/2 without overflow
    }
    return false;
}

// A 256-bit unsigned number, enough for the product of two 128-bit magnitudes.
struct Wide {
    u128 hi = 0, lo = 0;
};

Wide MulWide(u128 a, u128 b) {
    const u128 mask = (static_cast<u128>(1) << 64) - 1;
    u128 a0 = a & mask, a1 = a >> 64, b0 = b & mask, b1 = b >> 64;
    u128 p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    u128 mid = (p00 >> 64) + (p01 & mask) + (p10 & mask);
    Wide w;
    w.lo = (p00 & mask) | (mid << 64);
    w.hi = p11 + (p01 >> 64) + (p10 >> 64) + (mid >> 64);
    return w;
}

// Quotient and remainder of n / d (d > 0); a quotient beyond 128 bits throws.
void DivWide(Wide n, u128 d, u128& quotient, u128& remainder) {
    if (n.hi == 0) {
        quotient = n.lo / d;
        remainder = n.lo % d;
        return;
    }
    if (n.hi >= d) Overflow();  // the quotient would need more than 128 bits
    u128 r = n.hi;               // always r < d
    u128 q = 0;
    for (int bit = 127; bit >= 0; --bit) {
        bool carry = (r >> 127) != 0;  // 2r overflows: then 2r + bit >= d surely
        r = (r << 1) | ((n.lo >> bit) & 1);
        q <<= 1;
        if (carry || r >= d) {
            r -= d;  // modulo 2^128, exact since the true difference is below d
            q |= 1;
        }
    }
    quotient = q;
    remainder = r;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string Digits(u128 v) {
    if (v == 0) return "0";
    std::string s;
    while (v > 0) {
        s.push_back(static_cast<char>('0' + static_cast<int>(v % 10)));
        v /= 10;
    }
    std::reverse(s.begin(), s.end());
    return s;
}

}  // namespace

Decimal::Decimal(long long whole) : units_(static_cast<i128>(whole) * static_cast<i128>(kUnit)) {}

std::optional<Decimal> Decimal::Parse(std::string_view text) {
    size_t b = 0, e = text.size();
    while (b < e && IsBlank(text[b])) ++b;
    while (e > b && IsBlank(text[e - 1])) --e;
    std::string_view t = text.substr(b, e - b);
    size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';

    // The significant digits (integer part then fraction) and the count of fraction digits.
    std::string digits;
    long long fractionDigits = 0;
    size_t start = i;
    while (i < t.size() && IsDigit(t[i])) digits.push_back(t[i++]);
    bool anyDigit = i > start;
    if (i < t.size() && t[i] == '.') {
        ++i;
        size_t fs = i;
        while (i < t.size() && IsDigit(t[i])) digits.push_back(t[i++]);
        fractionDigits = static_cast<long long>(i - fs);
        anyDigit = anyDigit || i > fs;
    }
    if (!anyDigit) return std::nullopt;

    long long exponent = 0;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        bool expNegative = false;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) expNegative = t[i++] == '-';
        size_t es = i;
        while (i < t.size() && IsDigit(t[i])) {
            if (exponent < 1000000) exponent = exponent * 10 + (t[i] - '0');
            ++i;
        }
        if (i == es) return std::nullopt;
        if (expNegative) exponent = -exponent;
    }
    if (i != t.size()) return std::nullopt;

    // Leading zeros carry nothing; an all-zero mantissa is zero whatever the exponent.
    size_t nz = digits.find_first_not_of('0');
    if (nz == std::string::npos) return Decimal();
    digits.erase(0, nz);

    // units = digits * 10^shift, where shift may be negative (then the tail is rounded off).
    long long shift = exponent - fractionDigits + kScale;
    long long n = static_cast<long long>(digits.size());
    long long keep = n + shift;  // digits that land at or above the 10^-kScale position
    if (keep > 39) Overflow();   // more than 39 digits cannot fit in 2^127
    u128 units = 0;
    for (long long k = 0; k < std::max(keep, 0LL); ++k) {
        int d = k < n ? digits[static_cast<size_t>(k)] - '0' : 0;
        units = AddChecked(MulChecked(units, 10), static_cast<u128>(d));
    }
    // Half up: the first dropped digit decides.
    if (keep >= 0 && keep < n && digits[static_cast<size_t>(keep)] >= '5') units = AddChecked(units, 1);
    Decimal out;
    out.units_ = Signed(negative, units);
    return out;
}

Decimal Decimal::FromText(std::string_view text) {
    auto d = Parse(text);
    if (!d) throw Error(13, "类型不匹配: '" + std::string(text) + "'");
    return *d;
}

std::string Decimal::ToString() const {
    u128 m = Magnitude(units_);
    std::string out = units_ < 0 ? "-" : "";
    out += Digits(m / kUnit);
    u128 frac = m % kUnit;
    if (frac != 0) {
        std::string f = Digits(frac);
        f.insert(0, static_cast<size_t>(kScale) - f.size(), '0');
        f.erase(f.find_last_not_of('0') + 1);
        out += "." + f;
    }
    return out;
}

std::string Decimal::Fixed(int places) const {
    if (places < 0) places = 0;
    int shown = std::min(places, kScale);
    Decimal r = Round(shown);
    u128 m = Magnitude(r.units_);
    std::string out = r.units_ < 0 ? "-" : "";
    out += Digits(m / kUnit);
    if (places > 0) {
        std::string f = Digits(m % kUnit);
        f.insert(0, static_cast<size_t>(kScale) - f.size(), '0');
        f.resize(static_cast<size_t>(shown));
        f.append(static_cast<size_t>(places - shown), '0');
        out += "." + f;
    }
    return out;
}

Decimal Decimal::Round(int places, Rounding mode) const {
    if (places >= kScale) return *this;
    places = std::max(places, kMinPlaces);
    u128 step = Pow10(kScale - places);
    u128 m = Magnitude(units_);
    u128 q = m / step;
    if (RoundsAway(m % step, step, mode)) ++q;
    Decimal out;
    out.units_ = Signed(units_ < 0, MulChecked(q, step));
    return out;
}

Decimal Decimal::Divide(const Decimal& by, int places, Rounding mode) const {
    if (by.units_ == 0) throw Error(11, "除数为零");
    places = std::clamp(places, kMinPlaces, static_cast<int>(kScale));
    // The quotient in units of 10^-places is |a| * 10^places / |b| (the units cancel);
    // for negative places the divisor takes the power instead.
    u128 a = Magnitude(units_), d = Magnitude(by.units_);
    Wide numerator = places >= 0 ? MulWide(a, Pow10(places)) : Wide{0, a};
    Wide divisor = places >= 0 ? Wide{0, d} : MulWide(d, Pow10(-places));
    u128 q = 0;
    if (divisor.hi != 0) {
        // A divisor of 2^128 or more: the quotient is below one half.
        q = (a != 0 && mode == Rounding::Up) ? 1 : 0;
    } else {
        u128 r;
        DivWide(numerator, divisor.lo, q, r);
        if (RoundsAway(r, divisor.lo, mode)) q = AddChecked(q, 1);
    }
    Decimal out;
    out.units_ = Signed((units_ < 0) != (by.units_ < 0), MulChecked(q, Pow10(kScale - places)));
    return out;
}

Decimal Decimal::operator+(const Decimal& o) const {
    Decimal out;
    if (__builtin_add_overflow(units_, o.units_, &out.units_)) Overflow();
    Signed(out.units_ < 0, Magnitude(out.units_));  // keeps the range symmetric
    return out;
}

Decimal Decimal::operator-(const Decimal& o) const {
    Decimal out;
    if (__builtin_sub_overflow(units_, o.units_, &out.units_)) Overflow();
    Signed(out.units_ < 0, Magnitude(out.units_));
    return out;
}

Decimal Decimal::operator-() const {
    Decimal out;
    out.units_ = Signed(units_ > 0, Magnitude(units_));
    return out;
}

// With S = 10^kScale, a = ai*S + af and b = bi*S + bf (0 <= af, bf < S):
//   a*b / S = ai*bi*S + ai*bf + af*bi + af*bf/S,
// where only the last term has a fraction, so rounding it rounds the exact product.
Decimal Decimal::operator*(const Decimal& o) const {
    u128 a = Magnitude(units_), b = Magnitude(o.units_);
    u128 ai = a / kUnit, af = a % kUnit, bi = b / kUnit, bf = b % kUnit;
    u128 low = af * bf;  // < 10^20
    u128 m = MulChecked(MulChecked(ai, bi), kUnit);
    m = AddChecked(m, MulChecked(ai, bf));
    m = AddChecked(m, MulChecked(af, bi));
    m = AddChecked(m, low / kUnit);
    if (RoundsAway(low % kUnit, kUnit, Rounding::HalfUp)) m = AddChecked(m, 1);
    Decimal out;
    out.units_ = Signed((units_ < 0) != (o.units_ < 0) && m != 0, m);
    return out;
}

long long Decimal::Truncate() const {
    i128 whole = units_ / static_cast<i128>(kUnit);
    if (whole > std::numeric_limits<long long>::max() || whole < std::numeric_limits<long long>::min()) Overflow();
    return static_cast<long long>(whole);
}

}  // namespace suite
