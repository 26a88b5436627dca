// The texts of the file engine's numbers made from their values are the engine's own, byte for
// byte: whole reals, fractions, the edges of the exponent form, negatives, the largest and the
// smallest, and a seeded spread of values of every size.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "suite/db/database.h"
#include "suite/db/engine_number_text.h"
#include "suite/db/held_row.h"
#include "suite_account.h"

namespace {

using suitetest::SuiteAccount;

std::string Literal(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// Each value as the engine holds it, with its text as the engine gives it and as a held row
// gives it; a real column keeps a whole value as an integer and gives it back as a real.
struct Compared {
    double value;
    std::string engine;
    std::string held;
    bool made;  // the text made here, not asked of the engine
};

std::vector<Compared> ThroughEngine(suite::Connection& db, const std::vector<double>& values) {
    db.ExecuteScript("CREATE TEMP TABLE IF NOT EXISTS reals (v REAL); DELETE FROM reals;");
    for (size_t from = 0; from < values.size(); from += 500) {
        std::string sql = "INSERT INTO reals (v) VALUES ";
        for (size_t i = from; i < values.size() && i < from + 500; ++i)
            sql += (i == from ? "(" : ", (") + Literal(values[i]) + ")";
        db.Execute(sql);
    }
    std::vector<Compared> out;
    suite::HeldRow held;
    // Read inside the engine (a function's arguments) and as a statement's row (column values).
    db.ReadRowsInEngine("select v from reals order by rowid", {}, [&](const suite::SqlRow& row) {
        held.Hold(row);
        char room[suite::kEngineNumberRoom];
        const bool made = !suite::EngineRealText(row.Real(0), room).empty();
        const std::string heldText(held.Text(0));
        out.push_back({row.Real(0), std::string(row.Text(0)), heldText, made});
    });
    size_t at = 0;
    db.ReadRows("select v from reals order by rowid", {}, nullptr, [&](const suite::SqlRow& row) {
        held.Hold(row);
        const std::string heldText(held.Text(0));
        if (at < out.size() && heldText != out[at].engine) out[at].held = heldText;
        ++at;
    });
    return out;
}

TEST(EngineNumberText, RealsAsTheEngineWritesThem) {
    // Made here, or left to the engine (`made` false).
    const struct {
        double value;
        const char* text;
        bool made = true;
    } cases[] = {
        {1.0, "1.0"},
        {100.0, "100.0"},
        {-12.5, "-12.5"},
        {0.1, "0.1"},
        {0.30000000000000004, "0.3"},
        {1.0 / 3, "0.333333333333333"},
        {1234567.125, "1234567.125"},
        {0.0001, "0.0001"},
        {0.000123, "0.000123"},
        {1e-5, "1.0e-05"},
        {2.5e-5, "2.5e-05"},
        {123456789012345.0, "123456789012345.0"},
        {999999999999999.0, "999999999999999.0"},
        {9.9999999999999995e14, "1.0e+15"},
        {1e15, "1.0e+15"},
        {1e16, "1.0e+16"},
        {9.9e99, "9.9e+99"},
        {1e100, "1.0e+100", false},
        {-1.7976931348623157e308, "-1.79769313486232e+308", false},
        {4.9406564584124654e-324, "4.94065645841247e-324"},
        {-0.0, "0.0"},
        {0.0, "0.0"},
    };
    SuiteAccount account;
    std::vector<double> values;
    for (const auto& c : cases) {
        char room[suite::kEngineNumberRoom];
        EXPECT_EQ(suite::EngineRealText(c.value, room), c.made ? c.text : "") << Literal(c.value);
        values.push_back(c.value);
    }
    const std::vector<Compared> read = ThroughEngine(account.Db(), values);
    ASSERT_EQ(read.size(), std::size(cases));
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].engine, cases[i].text) << Literal(cases[i].value);
        EXPECT_EQ(read[i].held, cases[i].text) << Literal(cases[i].value);
    }
    // What the engine holds no finite text of is left to it.
    char room[suite::kEngineNumberRoom];
    EXPECT_TRUE(suite::EngineRealText(std::numeric_limits<double>::infinity(), room).empty());
    EXPECT_TRUE(suite::EngineRealText(std::nan(""), room).empty());
}

TEST(EngineNumberText, ASpreadOfRealsReadsAsTheEngineWritesThem) {
    std::mt19937_64 random(20261216);
    std::vector<double> values;
    const auto add = [&](double v) {
        if (std::isfinite(v)) values.push_back(v);
    };
    for (int i = 0; i < 25000; ++i) {
        // Any bit pattern: every exponent, subnormals.
        std::uint64_t bits = random();
        double any;
        std::memcpy(&any, &bits, sizeof any);
        add(any);
        // Quantities and prices as typed: a few decimals.
        const double decimals = static_cast<double>(random() % 100000000) / std::pow(10.0, static_cast<double>(random() % 7));
        add(random() % 2 ? decimals : -decimals);
        // Near the edges of the exponent form and of the 15 digits.
        const int power = static_cast<int>(random() % 41) - 20;
        add(std::nextafter(std::pow(10.0, power), random() % 2 ? 0.0 : 1e300) * (1 + static_cast<double>(random() % 3) * 1e-15));
        // Doubles of every size with full fractions.
        add(std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 200) - 120));
    }
    SuiteAccount account;
    const std::vector<Compared> read = ThroughEngine(account.Db(), values);
    ASSERT_EQ(read.size(), values.size());
    size_t made = 0, below = 0, wrong = 0;
    std::string shown;
    for (const Compared& c : read) {
        // From 1e100 up the engine is asked.
        below += std::fabs(c.value) < 1e100 ? 1 : 0;
        made += c.made ? 1 : 0;
        if (c.held == c.engine) continue;
        if (++wrong <= 10) shown += Literal(c.value) + ": engine " + c.engine + ", held " + c.held + "\n";
    }
    EXPECT_EQ(wrong, 0u) << shown;
    // Below that the engine is asked for few of them.
    EXPECT_GT(made, below * 99 / 100);
    EXPECT_GT(below, read.size() / 2);
}

TEST(EngineNumberText, IntegersAsTheEngineWritesThem) {
    const long long cases[] = {0, 7, -1, 120, 1234567890123LL, std::numeric_limits<long long>::max(),
                               std::numeric_limits<long long>::min()};
    SuiteAccount account;
    std::string sql = "select ";
    for (size_t i = 0; i < std::size(cases); ++i) sql += (i ? ", " : "") + std::string("?");
    suite::Params params(std::begin(cases), std::end(cases));
    int rows = 0;
    suite::HeldRow held;
    account.Db().ReadRowsInEngine(sql, params, [&](const suite::SqlRow& row) {
        held.Hold(row);
        ++rows;
        for (int c = 0; c < row.Size(); ++c) {
            EXPECT_EQ(held.Text(c), std::to_string(cases[c]));
            EXPECT_EQ(held.Text(c), row.Text(c));
        }
    });
    EXPECT_EQ(rows, 1);
}

}  // namespace

namespace {

// A held row read inside the engine gives every column's kind and text as the row itself does,
// each row afresh: a column of text in one row and NULL or a number in the next keeps nothing of
// the row before.
TEST(HeldRow, KindsAndTextsAsTheRowGivesThem) {
    SuiteAccount account;
    account.Db().ExecuteScript(
        "CREATE TEMP TABLE mixed (a, b, c, d, e);"
        "INSERT INTO mixed VALUES ('PL-2026-000481', NULL, 12.5, x'00ff41', '');"
        "INSERT INTO mixed VALUES (NULL, '螺栓 M8×30', 'C-10.03', 40, -3);"
        "INSERT INTO mixed VALUES (7, 'b', NULL, '12', 'ＡＢ');");
    int rows = 0;
    suite::HeldRow held;
    account.Db().ReadRowsInEngine("select a, b, c, d, e from mixed order by rowid", {},
                                  [&](const suite::SqlRow& row) {
                                      // The kinds first: the engine turns a blob asked for its text into text.
                                      std::vector<suite::FieldValue::Kind> kinds;
                                      for (int c = 0; c < row.Size(); ++c) kinds.push_back(row.Kind(c));
                                      held.Hold(row);
                                      ++rows;
                                      ASSERT_EQ(held.Size(), row.Size());
                                      for (int c = 0; c < row.Size(); ++c) {
                                          EXPECT_EQ(held.Kind(c), kinds[c]) << "row " << rows << " column " << c;
                                          EXPECT_EQ(held.Kinds()[c], kinds[c]);
                                          EXPECT_EQ(held.Text(c), row.Text(c)) << "row " << rows << " column " << c;
                                      }
                                  });
    EXPECT_EQ(rows, 3);
}

}  // namespace
