// Sums of the server's decimal texts added exactly, spelled as the server spells its own sum.
#include <gtest/gtest.h>

#include "db/decimal_texts.h"
#include "support/temp_account.h"

namespace {

struct Case {
    const char *a, *b, *sum;  // sum: none where the texts are no plain decimals
};

const Case kCases[] = {
    {"120", "-20", "100"},
    {"1.5", "2.250", "3.750"},                   // the larger scale kept
    {"2.50", "-2.5", "0.00"},                    // to zero: no sign, the scale kept
    {"-0.001", "0.0005", "-0.0005"},             // across zero, below 1
    {"1.25", "-3.5", "-2.25"},                   // an item's sum crossing zero
    {"-7", "-8", "-15"},
    {"999.99", "0.01", "1000.00"},               // the carry into a new digit
    {"-1000", "999.999", "-0.001"},
    {"0", "0", "0"},
    {"99999999999999999999999999999999.5", "0.5", "100000000000000000000000000000000.0"},  // past 128 bits
    {"NaN", "1", nullptr},
    {"1", "Infinity", nullptr},
    {"1e3", "1", nullptr},
    {"", "1", nullptr},
    {"-", "1", nullptr},
    {"1.", "1", nullptr},
};

TEST(DecimalTextsTest, SumsAreExactAndSpelledAsTheServerSpellsThem) {
    for (const Case& c : kCases) {
        const std::optional<std::string> sum = db::AddDecimalTexts(c.a, c.b);
        if (!c.sum) {
            EXPECT_FALSE(sum.has_value()) << c.a << " + " << c.b;
            continue;
        }
        ASSERT_TRUE(sum.has_value()) << c.a << " + " << c.b;
        EXPECT_EQ(*sum, c.sum) << c.a << " + " << c.b;
        EXPECT_EQ(db::AddDecimalTexts(c.b, c.a), sum) << c.b << " + " << c.a;
    }
}

TEST(DecimalTextsTest, TheServerWritesTheSameSums) {
    testsupport::TempAccount account;
    if (account.Db().GetDialect() != suite::Dialect::Server) GTEST_SKIP() << "the server's own sums";
    for (const Case& c : kCases) {
        if (!c.sum) continue;
        // As literals: the client checks a bound number against its own narrower range.
        const auto server = account.Db().Scalar("select cast(cast('" + std::string(c.a) + "' as numeric) + cast('" +
                                                std::string(c.b) + "' as numeric) as text)");
        ASSERT_TRUE(server.has_value());
        EXPECT_EQ(server->Text(), c.sum) << c.a << " + " << c.b;
    }
}

}  // namespace
