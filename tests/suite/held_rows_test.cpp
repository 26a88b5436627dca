// Rows held by the client and read by a statement where they are: each value kept as the same
// value bound would be, in their order; only our own statements read them, and only while held.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "suite/db/database.h"
#include "suite/db/held_rows.h"
#include "suite_account.h"

namespace {

using suitetest::SuiteAccount;

// Rows of a code and a number, the rest of their columns none.
class Rows : public suite::HeldRows {
public:
    std::vector<std::pair<std::string, suite::HeldValue>> rows;
    std::size_t Count() const override { return rows.size(); }
    void Give(std::size_t row, int column, suite::HeldCell& cell) const override {
        if (column == 0) return cell.Text(rows[row].first);
        if (column == 1) return cell.Number(rows[row].second);
        cell.Null();
    }
};

class HeldRowsTest : public ::testing::Test {
protected:
    HeldRowsTest() {
        Db().ExecuteScript("CREATE TABLE stock (code VARCHAR(60) COLLATE NOCASE, qty NUMERIC, memo TEXT);");
    }
    suite::Connection& Db() { return account.Db(); }

    // Each stored row as "kind:value", in stored order.
    std::string Stored() {
        std::string out;
        Db().ReadRows("select code, qty, memo from stock", {}, nullptr, [&](const suite::SqlRow& row) {
            for (int i = 0; i < row.Size(); ++i) {
                const auto kind = row.Kind(i);
                char number[40];
                if (kind == suite::FieldValue::Kind::Real) std::snprintf(number, sizeof number, "%.17g", row.Real(i));
                out += std::to_string(static_cast<int>(kind)) + ':' +
                       (kind == suite::FieldValue::Kind::Integer ? std::to_string(row.Int(i))
                        : kind == suite::FieldValue::Kind::Real  ? std::string(number)
                        : kind == suite::FieldValue::Kind::Null  ? std::string()
                                                                 : std::string(row.Text(i))) +
                       ' ';
            }
            out += '|';
        });
        return out;
    }

    SuiteAccount account;
};

// The bound form the work rows were written with before: a whole double as its number, another by
// its seventeen digits, an endless one by a text the engine reads as endless.
suite::Param BoundForm(const suite::HeldValue& value) {
    if (auto n = std::get_if<long long>(&value)) return *n;
    if (auto s = std::get_if<std::string>(&value)) return *s;
    const double* d = std::get_if<double>(&value);
    if (!d) return suite::Null{};
    if (std::trunc(*d) == *d && std::fabs(*d) < 9.2233720368547758e18) return static_cast<long long>(*d);
    if (std::isinf(*d)) return std::string(*d > 0 ? "9e999" : "-9e999");
    char digits[32];
    std::snprintf(digits, sizeof digits, "%.17g", *d);
    return std::string(digits);
}

TEST_F(HeldRowsTest, EachValueIsKeptAsTheSameValueBound) {
    Rows held;
    held.rows = {{"AL-6061-T6", 120LL},
                 {"0401001", 12.5},
                 {"0401002", 0.1 + 0.2},
                 {"0401003", 3.0},
                 {"0401004", -0.0},
                 {"0401005", 1.0 / 3.0},
                 {"0401006", 1e300},
                 {"0401007", 9.5e18},  // whole, past the 64-bit range
                 {"0401008", std::numeric_limits<double>::infinity()},
                 {"0401009", -std::numeric_limits<double>::infinity()},
                 {"0401010", std::numeric_limits<long long>::min()},
                 {"0401011", std::monostate{}},
                 {"0401012", std::string("12 箱")},
                 {"0401013", std::string("7.25")}};
    for (const auto& [code, value] : held.rows)
        Db().Execute("insert into stock (code, qty, memo) values (?, ?, 'bound')", {code, BoundForm(value)});
    const std::string bound = Stored();
    Db().Execute("delete from stock");
    {
        const suite::HeldRowsScope scope(Db(), held);
        Db().Execute(std::string("insert into stock (code, qty, memo) select c0, c1, 'bound' from ") +
                     suite::kHeldRowsTable);
    }
    EXPECT_EQ(Stored(), bound);
}

// The rows come in their order, each with its place as its row id; the code is compared without
// regard to case.
TEST_F(HeldRowsTest, RowsComeInTheirOrderAndTheCodeIgnoresCase) {
    Rows held;
    held.rows = {{"b-200", 2LL}, {"A-100", 1LL}, {"c-300", 3LL}};
    const suite::HeldRowsScope scope(Db(), held);
    std::string read;
    Db().ReadRows(std::string("select rowid, c0, c1, c7 from ") + suite::kHeldRowsTable + " order by rowid", {},
                  nullptr, [&](const suite::SqlRow& row) {
                      read += std::to_string(row.Int(0)) + ' ' + std::string(row.Text(1)) + ' ' +
                              std::to_string(row.Int(2)) + (row.Kind(3) == suite::FieldValue::Kind::Null ? " -|" : "|");
                  });
    EXPECT_EQ(read, "1 b-200 2 -|2 A-100 1 -|3 c-300 3 -|");
    const auto found = Db().Scalar(std::string("select c1 from ") + suite::kHeldRowsTable + " where c0 = 'a-100'");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->Int(), 1);
}

// Held rows are read while their scope lives, an inner scope's rows in it, the outer's again
// after; with none held a read fails and says why, and the connection goes on. A view the account
// holds cannot read the client's memory.
TEST_F(HeldRowsTest, OnlyOurOwnStatementsReadThemAndOnlyWhileHeld) {
    const std::string count = std::string("select count(*) from ") + suite::kHeldRowsTable;
    EXPECT_THROW(Db().Scalar(count), suite::DbError);
    Rows outer, inner;
    outer.rows = {{"A-100", 1LL}, {"B-200", 2LL}};
    inner.rows = {{"C-300", 3LL}};
    {
        const suite::HeldRowsScope first(Db(), outer);
        EXPECT_EQ(Db().Scalar(count)->Int(), 2);
        {
            const suite::HeldRowsScope second(Db(), inner);
            EXPECT_EQ(Db().Scalar(count)->Int(), 1);
        }
        EXPECT_EQ(Db().Scalar(count)->Int(), 2);

        suite::FileEngineStatements own(Db());
        Db().ExecuteScript(std::string("create view held_copy as select c0, c1 from ") + suite::kHeldRowsTable + ";");
        EXPECT_THROW(Db().Scalar("select count(*) from held_copy"), suite::DbError);
    }
    try {
        Db().Scalar(count);
        ADD_FAILURE() << "read with no rows held";
    } catch (const suite::DbError& e) {
        EXPECT_NE(std::string(e.what()).find("no rows are held"), std::string::npos) << e.what();
    }
    EXPECT_EQ(Db().Scalar("select count(*) from stock")->Int(), 0);
}

}  // namespace
