// Rows handed over one by one on either engine: the fields come before the first row, and a
// receiver that gives up half-way leaves the connection and its transaction usable.
#include <gtest/gtest.h>

#include <stdexcept>

#include "support/temp_account.h"

namespace {

// Each test gets its own temporary account holding a committed table of kRows rows, numbered from
// 1, so neither test sees the other's changes.
class QueryEachTest : public ::testing::Test {
protected:
    QueryEachTest() {
        // Creating and filling the table share one transaction, committed before the test body
        // runs, so a test can begin its own.
        db().BeginTrans();
        db().ExecuteScript("CREATE TABLE each_probe (n INTEGER, memo VARCHAR(20))");
        for (long long n = 1; n <= kRows; ++n)
            db().Execute("INSERT INTO each_probe (n, memo) VALUES (?, ?)", {n, "row " + std::to_string(n)});
        db().CommitTrans();
    }
    suite::Connection& db() { return account.Db(); }

    static constexpr long long kRows = 300;
    testsupport::TempAccount account;
};

TEST_F(QueryEachTest, FieldsFirstThenEveryRowInOrder) {
    bool fieldsSeen = false;
    // Also counts the rows: still 1 when the fields arrive, 301 after 300 rows.
    long long expected = 1;
    auto fields = db().QueryEach(
        "SELECT n, memo, n * 2 AS twice FROM each_probe ORDER BY n", {},
        [&](const std::vector<suite::FieldInfo>& f) {
            EXPECT_EQ(expected, 1) << "fields after a row";
            EXPECT_EQ(f.size(), 3u);
            fieldsSeen = true;
        },
        [&](std::vector<suite::FieldValue>& row) {
            // A failed ASSERT leaves only this lambda, so expected stays put and the total checked
            // after the read is wrong too.
            ASSERT_TRUE(fieldsSeen);
            EXPECT_EQ(row[0].Int(), expected);
            EXPECT_EQ(row[1].Text(), "row " + std::to_string(expected));
            ++expected;
        });
    EXPECT_EQ(expected, kRows + 1);
    // The computed column is typed by its values.
    EXPECT_TRUE(fields[2].IsNumeric());

    // A result without rows must still announce its one column, and the row receiver must not be
    // called.
    bool emptySeen = false;
    db().QueryEach("SELECT n FROM each_probe WHERE n < 0", {},
                   [&](const std::vector<suite::FieldInfo>& f) { emptySeen = f.size() == 1; },
                   [&](std::vector<suite::FieldValue>&) { ADD_FAILURE() << "a row of nothing"; });
    EXPECT_TRUE(emptySeen);
}

TEST_F(QueryEachTest, AReceiverThatGivesUpLeavesTheTransactionUsable) {
    db().BeginTrans();
    // Uncommitted while the read is broken off; it makes 301 rows, with n = 0 sorting first.
    db().Execute("INSERT INTO each_probe (n, memo) VALUES (?, ?)", {0LL, std::string("kept")});
    int seen = 0;
    EXPECT_THROW(db().QueryEach("SELECT n FROM each_probe ORDER BY n", {}, nullptr,
                                [&](std::vector<suite::FieldValue>&) {
                                    // The fifth row is n = 4, so 296 rows are still unread when
                                    // the exception leaves QueryEach.
                                    if (++seen == 5) throw std::runtime_error("enough");
                                }),
                 std::runtime_error);
    EXPECT_EQ(seen, 5);
    // Asked inside the same transaction: 301 shows that the connection still answers and the
    // insert was not rolled back.
    EXPECT_EQ(db().Scalar("SELECT count(*) FROM each_probe")->Int(), kRows + 1);
    db().CommitTrans();
    EXPECT_EQ(db().Scalar("SELECT memo FROM each_probe WHERE n = 0")->Text(), "kept");
}

}  // namespace
