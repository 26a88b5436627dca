// Exact fixed-point decimal for quantities, prices, amounts and rates.
// Values are held as a 128-bit count of 10^-kScale units; no quantity ever passes through double.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace suite {

// HalfUp: to the nearest, a tie away from zero (-1.005 -> -1.01); Down: toward zero (truncate);
// Up: away from zero. Overflow anywhere throws suite::Error (6); the range is about +-1.7e28.
enum class Rounding { HalfUp, Down, Up };

class Decimal {
public:
    static constexpr int kScale = 10;

    Decimal() = default;
    Decimal(long long whole);  // NOLINT: implicit from whole numbers is intended

    // "12", "-0.5", "1e3", " 3.25 " (blanks trimmed). Empty or malformed text gives nullopt.
    static std::optional<Decimal> Parse(std::string_view text);
    // As Parse, but empty or malformed text throws suite::Error.
    static Decimal FromText(std::string_view text);

    // Shortest plain text: "12", "-0.5", "0.3" (no exponent, no trailing zeros).
    std::string ToString() const;
    // Exactly `places` decimals after rounding half up: Fixed(2) of 1.005 is "1.01".
    std::string Fixed(int places) const;

    Decimal Round(int places, Rounding mode = Rounding::HalfUp) const;
    // Division rounds to `places` decimals (at most kScale); division by zero throws suite::Error.
    Decimal Divide(const Decimal& by, int places = kScale, Rounding mode = Rounding::HalfUp) const;

    Decimal operator+(const Decimal& o) const;
    Decimal operator-(const Decimal& o) const;
    Decimal operator-() const;
    // Exact product rounded half up to kScale decimals; overflow throws suite::Error.
    Decimal operator*(const Decimal& o) const;
    Decimal& operator+=(const Decimal& o) { return *this = *this + o; }
    Decimal& operator-=(const Decimal& o) { return *this = *this - o; }

    std::strong_ordering operator<=>(const Decimal& o) const = default;
    bool operator==(const Decimal& o) const = default;

    bool IsZero() const { return units_ == 0; }
    int Sign() const { return units_ > 0 ? 1 : (units_ < 0 ? -1 : 0); }
    // Whole part, truncated toward zero.
    long long Truncate() const;

private:
    __int128 units_ = 0;
};

}  // namespace suite
