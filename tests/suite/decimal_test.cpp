/*
 * Pins down the arithmetic of Decimal, which keeps ten places after the point and reaches about
 * 1.7e28 either way. Values are built from text through D and compared directly or through
 * ToString, which drops trailing zeros. What does not fit ten places is rounded half away from
 * zero unless a mode is given, and a result beyond the range throws instead of wrapping. Parse
 * keeps two failures apart: malformed text gives no value, while well-formed text that is too
 * large throws.
 */
#include "suite/base/decimal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "suite/base/error.h"

namespace suite {
namespace {

// FromText throws on malformed text, so a mistyped literal fails its test instead of passing as
// zero.
Decimal D(const char* text) { return Decimal::FromText(text); }

TEST(DecimalTest, TenthPlusTwoTenthsIsExactlyThreeTenths) {
    EXPECT_EQ(D("0.1") + D("0.2"), D("0.3"));
    EXPECT_EQ((D("0.1") + D("0.2")).ToString(), "0.3");
    // Binary doubles would leave a tiny remainder here; the decimal result must be zero itself, as
    // a balance check needs.
    EXPECT_EQ(D("0.3") - D("0.1") - D("0.2"), Decimal());
    EXPECT_TRUE((D("0.3") - D("0.1") - D("0.2")).IsZero());
}

TEST(DecimalTest, ParseAndFormatTable) {
    struct Case {
        const char* text;
        const char* general;  // ToString
    };
    // Rounding looks at the whole tail at once: 1.23456789014999 stays at ...01, though rounding
    // digit by digit would carry the 4999 up to a 5 and give ...02. A zero mantissa is zero
    // whatever its exponent, and a negative zero loses its sign.
    const std::vector<Case> cases = {
        {"0", "0"},
        {"12", "12"},
        {"-0.5", "-0.5"},
        {" 3.25 ", "3.25"},
        {"\t7\n", "7"},
        {"+4", "4"},
        {"-0", "0"},
        {"-0.0", "0"},
        {"0.3", "0.3"},
        {"12.500", "12.5"},
        {"000123.4500", "123.45"},
        {".5", "0.5"},
        {"5.", "5"},
        {"1e3", "1000"},
        {"1E3", "1000"},
        {"1.0e+15", "1000000000000000"},  // SQLite's rendering of a large REAL
        {"1.5e-3", "0.0015"},
        {"2.5E-05", "0.000025"},
        {"-1.25e2", "-125"},
        {"123456789012345678", "123456789012345678"},
        {"0.0000000001", "0.0000000001"},
        {"0.00000000004", "0"},                   // below half a unit
        {"0.00000000005", "0.0000000001"},        // half a unit rounds up
        {"-0.00000000005", "-0.0000000001"},      // away from zero
        {"1.23456789014999", "1.2345678901"},
        {"1.23456789015", "1.2345678902"},
        {"9.99999999995", "10"},
        {"0e999999999", "0"},
        {"1e-99999", "0"},
        {"9223372036854775807", "9223372036854775807"},
        {"10000000000000000000000000000", "10000000000000000000000000000"},  // 1e28 fits
    };
    for (const auto& c : cases) {
        // Parse is used here so that a refused text is reported by the assertion before the value
        // is read.
        auto d = Decimal::Parse(c.text);
        ASSERT_TRUE(d.has_value()) << c.text;
        EXPECT_EQ(d->ToString(), c.general) << c.text;
        // The general text reads back to the same value.
        EXPECT_EQ(Decimal::FromText(d->ToString()), *d) << c.text;
    }
}

TEST(DecimalTest, MalformedTextIsRefused) {
    for (const char* text : {"", "   ", "abc", "1.2.3", "1e", "1e+", "--1", "+-1", "1 2", "- 1", ".", "e5",
                             "0x10", "1,5", "inf", "nan", "12a", "1e3.5"}) {
        // Blanks are accepted around a number but not inside it, not even between the sign and the
        // digits.
        EXPECT_FALSE(Decimal::Parse(text).has_value()) << '"' << text << '"';
        EXPECT_THROW(Decimal::FromText(text), Error) << '"' << text << '"';
    }
}

TEST(DecimalTest, OutOfRangeTextThrows) {
    EXPECT_THROW(Decimal::Parse("1e40"), Error);
    // The limit lies between 1e28, which the table above accepts, and this value.
    EXPECT_THROW(Decimal::Parse("1e29"), Error);
    EXPECT_THROW(Decimal::Parse("-99999999999999999999999999999999999999999"), Error);
    EXPECT_NO_THROW(Decimal::Parse("1e27"));
}

TEST(DecimalTest, WholeNumbersAndTruncate) {
    EXPECT_EQ(Decimal(12).ToString(), "12");
    EXPECT_EQ(Decimal(-3).ToString(), "-3");
    EXPECT_EQ(Decimal(0), Decimal());
    EXPECT_EQ(D("12.9").Truncate(), 12);
    // Truncation goes toward zero, so -12.9 gives -12 and not -13.
    EXPECT_EQ(D("-12.9").Truncate(), -12);
    EXPECT_EQ(D("0.999").Truncate(), 0);
    EXPECT_EQ(Decimal(9223372036854775807LL).Truncate(), 9223372036854775807LL);
    // 1e20 is a valid Decimal but is beyond a 64-bit integer, whose largest value is about 9.2e18,
    // so the conversion throws.
    EXPECT_THROW(D("1e20").Truncate(), Error);
}

TEST(DecimalTest, FixedRoundsHalfUp) {
    struct Case {
        const char* text;
        int places;
        const char* fixed;
    };
    // Fixed pads with zeros even past the ten stored places, and a value that rounds to zero shows
    // no minus sign. Negative places count as none: 7 at -1 stays 7, while rounding to tens would
    // make it 10.
    const std::vector<Case> cases = {
        {"1.005", 2, "1.01"},   {"1.004", 2, "1.00"},  {"1.5", 0, "2"},        {"2.5", 0, "3"},
        {"-2.5", 0, "-3"},      {"-1.005", 2, "-1.01"}, {"12", 2, "12.00"},    {"0", 3, "0.000"},
        {"-0.001", 2, "0.00"},  {"0.125", 2, "0.13"},  {"99.995", 2, "100.00"}, {"3.14159", 4, "3.1416"},
        {"0.5", 12, "0.500000000000"}, {"7", -1, "7"},
    };
    for (const auto& c : cases) EXPECT_EQ(D(c.text).Fixed(c.places), c.fixed) << c.text << " " << c.places;
}

TEST(DecimalTest, RoundingModes) {
    struct Case {
        const char* text;
        int places;
        Rounding mode;
        const char* result;
    };
    // Up and Down go by magnitude: -1.21 goes up to -1.3 and -1.25 down to -1.2. Up moves only if
    // something non-zero is cut off, so 1.2 at one place stays while 0.01 at none becomes 1.
    // Negative places round left of the point, as 1249 at -2 gives 1200. From ten places on,
    // nothing is left to round.
    const std::vector<Case> cases = {
        {"1.25", 1, Rounding::HalfUp, "1.3"},  {"1.25", 1, Rounding::Down, "1.2"},  {"1.25", 1, Rounding::Up, "1.3"},
        {"1.21", 1, Rounding::HalfUp, "1.2"},  {"1.21", 1, Rounding::Down, "1.2"},  {"1.21", 1, Rounding::Up, "1.3"},
        {"-1.25", 1, Rounding::HalfUp, "-1.3"}, {"-1.25", 1, Rounding::Down, "-1.2"}, {"-1.21", 1, Rounding::Up, "-1.3"},
        {"1.2", 1, Rounding::Up, "1.2"},       {"1.29", 0, Rounding::Down, "1"},    {"0.01", 0, Rounding::Up, "1"},
        {"1250", -2, Rounding::HalfUp, "1300"}, {"1249", -2, Rounding::HalfUp, "1200"}, {"1201", -2, Rounding::Up, "1300"},
        {"1.23", 10, Rounding::Up, "1.23"},    {"1.23", 20, Rounding::Down, "1.23"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(D(c.text).Round(c.places, c.mode).ToString(), c.result)
            << c.text << " " << c.places << " " << static_cast<int>(c.mode);
}

TEST(DecimalTest, NegativeValuesAndComparison) {
    EXPECT_EQ(-D("1.5"), D("-1.5"));
    EXPECT_EQ(-(-D("1.5")), D("1.5"));
    EXPECT_EQ(D("-1.5") + D("1.5"), Decimal());
    EXPECT_EQ(D("1") - D("3.5"), D("-2.5"));
    EXPECT_LT(D("-2"), D("-1.5"));
    // The smallest step below zero must still compare as negative.
    EXPECT_LT(D("-0.0000000001"), Decimal());
    EXPECT_GT(D("10"), D("9.9999999999"));
    EXPECT_EQ(D("-2").Sign(), -1);
    EXPECT_EQ(Decimal().Sign(), 0);
    EXPECT_EQ(D("0.0000000001").Sign(), 1);
    EXPECT_EQ(D("-3") * D("-2"), Decimal(6));
    EXPECT_EQ(D("-3") * D("2"), Decimal(-6));
    EXPECT_EQ((D("-0.00000000001") * D("1")).ToString(), "0");  // rounds to zero at parse
    Decimal acc;
    acc += D("2.5");
    acc -= D("4");
    EXPECT_EQ(acc, D("-1.5"));
}

TEST(DecimalTest, ProductsRoundHalfUpToTheScale) {
    EXPECT_EQ(D("1.5") * D("2"), D("3"));
    EXPECT_EQ(D("0.1") * D("0.1"), D("0.01"));
    EXPECT_EQ((D("0.00001") * D("0.00001")).ToString(), "0.0000000001");
    // The exact product is 0.00000000004, less than half of the last kept place, so it vanishes;
    // the next one is exactly half and rounds up to a whole step.
    EXPECT_EQ((D("0.00001") * D("0.000004")).ToString(), "0");
    EXPECT_EQ((D("0.00001") * D("0.000005")).ToString(), "0.0000000001");
    EXPECT_EQ((D("-0.00001") * D("0.000005")).ToString(), "-0.0000000001");
    EXPECT_EQ((D("123.456") * D("7.89")).ToString(), "974.06784");
    EXPECT_EQ(D("0") * D("123"), Decimal());
}

TEST(DecimalTest, LargeProducts) {
    // Counted in steps of 1e-10 the factors are 1e22 each and their raw product is 1e44, more than
    // 128 bits hold, although the result of 1e24 is well in range. The multiplication must
    // therefore not overflow halfway.
    EXPECT_EQ((D("1e12") * D("1e12")).ToString(), "1000000000000000000000000");
    EXPECT_EQ((D("-1e12") * D("1e12")).ToString(), "-1000000000000000000000000");
    EXPECT_EQ((D("123456789012.3456789") * D("98765432.1")).ToString(), "12193263112482853211.12635269");
    // The factor is 1e14 less 1e-10, so its square is 1e28 - 20000 + 1e-20; the last term is below
    // the scale and rounds away.
    EXPECT_EQ((D("99999999999999.9999999999") * D("99999999999999.9999999999")).ToString(),
              "9999999999999999999999980000");
    EXPECT_THROW(D("1e15") * D("1e15"), Error);
    EXPECT_EQ((D("1e27") * D("10")).ToString(), "10000000000000000000000000000");
    EXPECT_THROW(D("1e27") * D("100"), Error);
    try {
        (void)(D("1e20") * D("1e20"));
        FAIL() << "no overflow";
    } catch (const Error& e) {
        // The number lets a caller tell overflow from division by zero, which carries 11.
        EXPECT_EQ(e.Number(), 6);
    }
}

TEST(DecimalTest, SumsOverflowOnlyBeyondTheRange) {
    // The range is about +-1.7e28.
    Decimal big = D("1e28");
    // The sum is 1.7e28, just inside the limit, while the doubled value below is 2e28 and outside
    // it.
    EXPECT_EQ((big + D("0.7e28")).ToString(), "17000000000000000000000000000");
    EXPECT_EQ((-big - D("0.7e28")).ToString(), "-17000000000000000000000000000");
    EXPECT_THROW(big + big, Error);
    EXPECT_THROW(-big - big, Error);
    // Subtracting a negative grows the value, so subtraction must check the upper limit too.
    EXPECT_THROW(big - (-big), Error);
    Decimal sum;
    // The second addition already reaches 2e28, which shows that += checks the range like + does.
    EXPECT_THROW(for (int i = 0; i < 3; ++i) sum += big, Error);
}

TEST(DecimalTest, DivideWithRounding) {
    // Without further arguments the quotient is rounded half up at ten places.
    EXPECT_EQ(Decimal(1).Divide(Decimal(3)).ToString(), "0.3333333333");
    EXPECT_EQ(Decimal(2).Divide(Decimal(3)).ToString(), "0.6666666667");
    EXPECT_EQ(Decimal(2).Divide(Decimal(3), 2).ToString(), "0.67");
    EXPECT_EQ(Decimal(2).Divide(Decimal(3), 2, Rounding::Down).ToString(), "0.66");
    EXPECT_EQ(Decimal(1).Divide(Decimal(3), 2, Rounding::Up).ToString(), "0.34");
    // The sign comes from both operands and the rounding from the magnitude, so 0.666... becomes
    // 0.67 under either sign.
    EXPECT_EQ(Decimal(-2).Divide(Decimal(3), 2).ToString(), "-0.67");
    EXPECT_EQ(Decimal(2).Divide(Decimal(-3), 2).ToString(), "-0.67");
    EXPECT_EQ(Decimal(-2).Divide(Decimal(-3), 2).ToString(), "0.67");
    EXPECT_EQ(Decimal(1).Divide(Decimal(8), 2).ToString(), "0.13");  // 0.125 half up
    EXPECT_EQ(Decimal(-1).Divide(Decimal(8), 2).ToString(), "-0.13");
    EXPECT_EQ(Decimal(10).Divide(Decimal(4), 0).ToString(), "3");
    EXPECT_EQ(Decimal(10).Divide(Decimal(4), 0, Rounding::Down).ToString(), "2");
    EXPECT_EQ(D("100").Divide(D("0.0000000001")).ToString(), "1000000000000");
    EXPECT_EQ(D("1e27").Divide(D("0.5")).ToString(), "2000000000000000000000000000");
    // The quotient has 27 whole digits and ten decimals, and all 37 must be right: the dividend
    // has to be scaled up without losing its top digits.
    EXPECT_EQ(D("1e27").Divide(D("3"), 10).ToString(), "333333333333333333333333333.3333333333");
    EXPECT_EQ(D("1234.5").Divide(D("1"), -2).ToString(), "1200");
    EXPECT_EQ(D("1250").Divide(D("1"), -2).ToString(), "1300");
    EXPECT_EQ(D("12").Divide(D("1"), 15).ToString(), "12");  // places above the scale count as the scale
    // The quotient is 1e-27, which is zero at ten places. Rounding up to a multiple of 1e27 still
    // gives one whole unit, so the rounding must see the true remainder and not an already rounded
    // quotient.
    EXPECT_EQ(D("1").Divide(D("1e27"), -27, Rounding::Up).ToString(), "1000000000000000000000000000");
    // The result would be 1e29, beyond the range although both operands are within it.
    EXPECT_THROW(D("1e27").Divide(D("0.01")), Error);
    // Price = amount / quantity, the way the module derives it.
    EXPECT_EQ(D("100").Divide(D("3"), 6).ToString(), "33.333333");
}

TEST(DecimalTest, DivideByZeroThrows) {
    EXPECT_THROW(Decimal(1).Divide(Decimal()), Error);
    // Zero divided by zero is refused as well, and a zero written with decimals counts as zero.
    EXPECT_THROW(Decimal().Divide(D("0.000")), Error);
    try {
        (void)Decimal(5).Divide(Decimal(0), 2);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.Number(), 11);
    }
}

}  // namespace
}  // namespace suite
