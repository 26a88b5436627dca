// What a typed value must be to reach a column: a real date, a number REAL holds exactly.
#include "suite/db/typed_value.h"

#include "suite/base/typed_number.h"

#include <gtest/gtest.h>

namespace {

TEST(TypedValueTest, ADateMustBeADayOfTheCalendar) {
    const std::pair<const char*, bool> cases[] = {
        {"2026-02-28", true},  {"2024-02-29", true},           {"2026/12/01", true},
        {"2026-12-01T08:30:00", true},                          {"2026-12-01 08:30", true},
        {"2026-02-30", false}, {"2025-02-29", false},          {"2026-13-01", false},
        {"abc", false},        {"2026-12-01 25:00", false},    {"1700-01-01", false},
        {"2026-12", false},    {"2026-12-01x", false},
    };
    for (const auto& [text, date] : cases) {
        EXPECT_EQ(suite::ReadsAsDate(text), date) << text;
        EXPECT_EQ(suite::TypedValueFault("dateTime", text).empty(), date) << text;
    }
}

TEST(TypedValueTest, ADateTypingTakesIsStoredInOneForm) {
    const std::pair<const char*, const char*> cases[] = {
        {"2026.12.31", "2026-12-31"},           {"2026/1/5", "2026-01-05"},
        {" 2026-12-01 8:05 ", "2026-12-01 08:05"}, {"2026.12.01T08:30:09", "2026-12-01 08:30:09"},
        {"2026-12-31", "2026-12-31"},           {"2026.13.01", "2026.13.01"},
        {"soon", "soon"},
    };
    for (const auto& [text, stored] : cases) EXPECT_EQ(suite::DateTextAsStored(text), stored) << text;
}

TEST(TypedValueTest, ANumberMustBeOneThatIsStoredExactly) {
    const std::pair<const char*, bool> cases[] = {
        {"12.5", true},
        {" -0.25 ", true},
        {"1e3", true},
        {"123456789012345", true},        // 15 significant digits
        {"12345678901.2345", true},       // 15 significant digits
        {"0.0000000001", true},           // 10 decimals
        {"1.500000000000000000", true},   // trailing zeros say nothing
        {"100000000000000", true},        // one significant digit
        {"1000000000000000", false},      // but 16 whole digits
        {"abc", false},
        {"1,5", false},
        {"12345678901234.123456789", false},
        {"99999999999999999999.123456789", false},
        {"0.00000000001", false},  // an 11th decimal would be rounded
        {"1e40", false},           // beyond the decimal's range
    };
    for (const auto& [text, exact] : cases) EXPECT_EQ(suite::TypedValueFault("number", text).empty(), exact) << text;
    EXPECT_FALSE(suite::NumberFault("1.5", true).empty());
    EXPECT_TRUE(suite::TypedValueFault("int", "1.5").empty());  // the item's rules round it
    EXPECT_FALSE(suite::TypedValueFault("int", "abc").empty());
    // Empty text and text columns take anything.
    EXPECT_TRUE(suite::TypedValueFault("number", "").empty());
    EXPECT_TRUE(suite::TypedValueFault("string", "2026-02-30").empty());
}

// One rule for every typed number: the thousands separators the program prints, in groups of
// three, are taken; any other comma, and full-width digits or commas, are no number.
TEST(TypedValueTest, ThousandsSeparatorsAreTakenInGroupsOfThreeOnly) {
    const std::pair<const char*, const char*> cases[] = {
        {"1,250.50", "1250.50"},          {"280,000.00", "280000.00"},   {" -12,345,678 ", "-12345678"},
        {"+1,000", "+1000"},              {"999", "999"},                {"1,000.", "1000."},
        {"12,345,678,901.125", "12345678901.125"},
        // Refused as typed: the groups are not of three, or the comma is not a separator.
        {"1,25,0", "1,25,0"},             {"1,5", "1,5"},                {"1234,567", "1234,567"},
        {",250", ",250"},                 {"1,250,", "1,250,"},          {"1,250.5,0", "1,250.5,0"},
        {"1,,250", "1,,250"},             {"1.250,50", "1.250,50"},      {"1,250e3", "1,250e3"},
        {"\xEF\xBC\x91,250", "\xEF\xBC\x91,250"},  // a full-width 1
        {"1\xEF\xBC\x8C" "250", "1\xEF\xBC\x8C" "250"},  // a full-width comma
    };
    for (const auto& [typed, plain] : cases) {
        EXPECT_EQ(suite::PlainTypedNumber(typed), plain) << typed;
        const bool number = suite::Decimal::Parse(plain).has_value();
        EXPECT_EQ(suite::NumberFault(typed).empty(), number) << typed;
        EXPECT_EQ(suite::ParseTypedNumber(typed).has_value(), number) << typed;
    }
    EXPECT_EQ(suite::ParseTypedNumber("1,250.50")->ToString(), "1250.5");
    // The digits are counted without the separators.
    EXPECT_TRUE(suite::NumberFault("999,999,999,999,999").empty());
    EXPECT_FALSE(suite::NumberFault("9,999,999,999,999,999").empty());
    EXPECT_FALSE(suite::NumberFault("1,250.5", true).empty());
}

}  // namespace
