// Statements sent together (Connection::ExecuteAll): all of them or none kept, inside a
// transaction and outside one, and on a server one round trip for all of them.
#include <gtest/gtest.h>

#include "suite/db/database.h"
#include "support/temp_account.h"

namespace {

class StatementsTogetherTest : public ::testing::Test {
protected:
    StatementsTogetherTest() { Db().ExecuteScript("CREATE TABLE t (id INTEGER PRIMARY KEY, memo TEXT)"); }
    suite::Connection& Db() { return account.Db(); }
    long long Rows() { return Db().Scalar("SELECT count(*) FROM t")->Int(); }

    testsupport::TempAccount account;
};

std::vector<suite::Statement> Inserts(std::initializer_list<long long> ids) {
    std::vector<suite::Statement> out;
    for (long long id : ids) out.push_back({"INSERT INTO t (id, memo) VALUES (?, ?)", {id, "m" + std::to_string(id)}});
    return out;
}

TEST_F(StatementsTogetherTest, AllAreWrittenAndTheirRowsCounted) {
    for (bool inTransaction : {false, true}) {
        SCOPED_TRACE(inTransaction ? "in a transaction" : "alone");
        Db().Execute("DELETE FROM t");
        if (inTransaction) Db().BeginTrans();
        auto statements = Inserts({1, 2, 3});
        statements.push_back({"UPDATE t SET memo = ? WHERE id <= ?", {"x", 2LL}});
        EXPECT_EQ(Db().ExecuteAll(statements), 5);
        if (inTransaction) Db().CommitTrans();
        EXPECT_EQ(Rows(), 3);
        EXPECT_EQ(Db().Scalar("SELECT memo FROM t WHERE id = 3")->Text(), "m3");
        EXPECT_EQ(Db().Scalar("SELECT count(*) FROM t WHERE memo = 'x'")->Int(), 2);
    }
}

// A refused statement among them keeps none of them; a transaction around them goes on.
TEST_F(StatementsTogetherTest, OneRefusedKeepsNoneAndTheTransactionGoesOn) {
    Db().Execute("INSERT INTO t (id, memo) VALUES (2, 'before')");
    for (bool inTransaction : {false, true}) {
        SCOPED_TRACE(inTransaction ? "in a transaction" : "alone");
        if (inTransaction) Db().BeginTrans();
        try {
            Db().ExecuteAll(Inserts({1, 2, 3}));
            FAIL() << "a duplicate key was written";
        } catch (const suite::DbError& e) {
            EXPECT_TRUE(e.IsUniqueViolation()) << e.what();
        }
        if (inTransaction) {
            Db().Execute("INSERT INTO t (id, memo) VALUES (4, 'after')");
            Db().CommitTrans();
        }
        EXPECT_EQ(Db().Scalar("SELECT count(*) FROM t WHERE id IN (1, 3)")->Int(), 0);
        EXPECT_EQ(Db().Scalar("SELECT memo FROM t WHERE id = 2")->Text(), "before");
    }
    EXPECT_EQ(Rows(), 2);
}

TEST_F(StatementsTogetherTest, OnAServerTheyTravelInOneRoundTrip) {
    if (Db().GetDialect() != suite::Dialect::Server) GTEST_SKIP() << "a file account makes no round trips";
    // Each statement prepared once, as a session's statements are after their first use.
    const std::string read = "SELECT id FROM t ORDER BY id", update = "UPDATE t SET memo = 'y' WHERE id = ?";
    Db().ExecuteAll(Inserts({1, 2}));
    Db().Query(read);
    Db().Execute(update, {1LL});
    Db().BeginTrans();
    long long before = Db().ServerRoundTrips();
    Db().ExecuteAll(Inserts({3, 4, 5, 6, 7}));
    EXPECT_EQ(Db().ServerRoundTrips() - before, 1);
    // A statement alone, with the savepoint that keeps the transaction usable when it fails.
    before = Db().ServerRoundTrips();
    EXPECT_EQ(Db().Query(read).RecordCount(), 7);
    EXPECT_EQ(Db().ServerRoundTrips() - before, 1);
    before = Db().ServerRoundTrips();
    Db().Execute(update, {1LL});
    EXPECT_EQ(Db().ServerRoundTrips() - before, 1);
    Db().CommitTrans();
}

}  // namespace
