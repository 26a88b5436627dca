// What a statement takes from its connection on a server's shared session: the lock time-out
// outside a transaction, and one plan kept for a read run again and again with other values
// (Connection::QueryWithOnePlan), each sent with the statement and no round trip more.
#include <gtest/gtest.h>

#include "suite/db/database.h"
#include "support/temp_account.h"

namespace {

class SessionSettingsTest : public ::testing::Test {
protected:
    SessionSettingsTest() {
        Db().ExecuteScript("CREATE TABLE t (id INTEGER PRIMARY KEY, memo TEXT)");
        for (long long id = 1; id <= 20; ++id)
            Db().Execute("INSERT INTO t (id, memo) VALUES (?, ?)", {id, "m" + std::to_string(id)});
    }
    suite::Connection& Db() { return account.Db(); }
    bool OnServer() { return Db().GetDialect() == suite::Dialect::Server; }
    // The plans the server's session made of the statement holding `marker`.
    suite::Recordset PlansOf(const std::string& marker) {
        return Db().Query("SELECT generic_plans, custom_plans FROM pg_prepared_statements WHERE statement LIKE ?"
                          " AND statement NOT LIKE '%pg_prepared_statements%'",
                          {"%" + marker + "%"});
    }
    std::vector<long long> Ids(const suite::Recordset& rows) {
        std::vector<long long> ids;
        for (const auto& row : rows.Rows()) ids.push_back(row[0].Int());
        return ids;
    }

    testsupport::TempAccount account;
};

constexpr const char* kPage = "SELECT id, memo FROM t WHERE id > ? ORDER BY id LIMIT 3";

// The pages are those an ordinary read gives, in a transaction and outside one, one round trip
// each once the statement is known.
TEST_F(SessionSettingsTest, AReadWithOnePlanGivesTheRowsOfAnyRead) {
    struct Case {
        long long after;
        std::vector<long long> ids;
    };
    const Case cases[] = {{0, {1, 2, 3}}, {3, {4, 5, 6}}, {18, {19, 20}}, {20, {}}, {-5, {1, 2, 3}}};
    for (bool inTransaction : {false, true}) {
        SCOPED_TRACE(inTransaction ? "in a transaction" : "alone");
        if (inTransaction) Db().BeginTrans();
        Db().QueryWithOnePlan(kPage, {0LL});
        for (const Case& c : cases) {
            SCOPED_TRACE(c.after);
            const long long before = suite::ServerRoundTripsInProcess();
            suite::Recordset rows = Db().QueryWithOnePlan(kPage, {c.after});
            if (OnServer()) {
                EXPECT_EQ(suite::ServerRoundTripsInProcess() - before, 1);
            }
            EXPECT_EQ(Ids(rows), c.ids);
            EXPECT_EQ(Ids(Db().Query(kPage, {c.after})), c.ids);
            ASSERT_EQ(rows.FieldCount(), 2);
            EXPECT_EQ(rows.Fields()[1].name, "memo");
        }
        if (inTransaction) Db().CommitTrans();
    }
}

// On a server the read keeps the plan of its first run, for every value; the session's own
// choice is left as it was, for the statements that follow, also after a read that failed.
TEST_F(SessionSettingsTest, AReadWithOnePlanIsPlannedOnceAndLeavesTheSessionAsItWas) {
    if (!OnServer()) GTEST_SKIP() << "the file engine plans each statement once";
    const std::string marked = "SELECT id, memo FROM t WHERE id > ? AND memo <> 'one plan' ORDER BY id LIMIT 3";
    for (long long after = 0; after < 8; ++after) Db().QueryWithOnePlan(marked, {after});
    auto plans = PlansOf("one plan");
    ASSERT_EQ(plans.RecordCount(), 1);
    EXPECT_EQ(plans.Field("generic_plans").Int(), 8);
    EXPECT_EQ(plans.Field("custom_plans").Int(), 0);
    EXPECT_EQ(Db().Scalar("SHOW plan_cache_mode")->Text(), "auto");

    Db().BeginTrans();
    EXPECT_THROW(Db().QueryWithOnePlan("SELECT id / (id - ?) FROM t ORDER BY id", {5LL}), suite::DbError);
    EXPECT_EQ(Db().Scalar("SHOW plan_cache_mode")->Text(), "auto");
    Db().Execute("UPDATE t SET memo = 'kept' WHERE id = 1");
    Db().CommitTrans();
    EXPECT_THROW(Db().QueryWithOnePlan("SELECT id / (id - ?) FROM t ORDER BY id", {5LL}), suite::DbError);
    EXPECT_EQ(Db().Scalar("SHOW plan_cache_mode")->Text(), "auto");
    EXPECT_EQ(Db().Scalar("SELECT memo FROM t WHERE id = 1")->Text(), "kept");
}

// Rows read one by one with one plan are those of an ordinary read, in a transaction and outside
// one; on a server the statement keeps the plan of its first run.
TEST_F(SessionSettingsTest, RowsReadOneByOneWithOnePlanAreThoseOfAnyRead) {
    const std::string marked = "SELECT id, memo FROM t WHERE id > ? AND memo <> 'rows one by one' ORDER BY id LIMIT 3";
    const auto read = [&](long long after) {
        std::string out;
        Db().ReadRowsWithOnePlan(marked, {after}, nullptr, [&](const suite::SqlRow& row) {
            out += std::string(row.Text(0)) + ":" + std::string(row.Text(1)) + " ";
        });
        return out;
    };
    for (bool inTransaction : {false, true}) {
        SCOPED_TRACE(inTransaction ? "in a transaction" : "alone");
        if (inTransaction) Db().BeginTrans();
        for (long long after : {0LL, 3LL, 18LL, 20LL}) {
            std::string expected;
            const suite::Recordset rows = Db().Query(kPage, {after});
            for (const auto& row : rows.Rows())
                expected += row[0].Text() + ":" + row[1].Text() + " ";
            EXPECT_EQ(read(after), expected) << after;
        }
        if (inTransaction) Db().CommitTrans();
    }
    EXPECT_EQ(read(17), "18:m18 19:m19 20:m20 ");
    if (!OnServer()) return;
    auto plans = PlansOf("rows one by one");
    ASSERT_EQ(plans.RecordCount(), 1);
    EXPECT_EQ(plans.Field("generic_plans").Int(), 9);
    EXPECT_EQ(plans.Field("custom_plans").Int(), 0);
    EXPECT_EQ(Db().Scalar("SHOW plan_cache_mode")->Text(), "auto");
}

// Two connections of a station share the server's session; outside a transaction each statement
// waits for a held row as long as its own connection's time-out, the other's setting not kept.
TEST_F(SessionSettingsTest, OutsideATransactionAStatementWaitsItsConnectionsTimeOut) {
    if (!OnServer()) GTEST_SKIP() << "a file account's writers wait for their turn";
    auto quick = suite::OpenConnection(account.ConnectionText());
    auto usual = suite::OpenConnection(account.ConnectionText());
    quick->SetBusyTimeout(200);
    struct Case {
        suite::Connection* conn;
        const char* shown;
    };
    for (const Case& c : {Case{quick.get(), "200ms"}, Case{usual.get(), "10s"}, Case{quick.get(), "200ms"}}) {
        SCOPED_TRACE(c.shown);
        c.conn->Query("SELECT 1");  // the statement known: what follows is its one round trip
        const long long before = suite::ServerRoundTripsInProcess();
        EXPECT_EQ(c.conn->Scalar("SELECT 1")->Int(), 1);
        EXPECT_EQ(suite::ServerRoundTripsInProcess() - before, 1);
        EXPECT_EQ(c.conn->Scalar("SHOW lock_timeout")->Text(), c.shown);
    }

    // A row another station holds: the quick connection's write gives up as busy and changes nothing.
    auto other = suite::OpenConnection(account.ConnectionText());
    other->BeginTrans();
    other->Execute("UPDATE t SET memo = 'held' WHERE id = 2");
    try {
        quick->Execute("UPDATE t SET memo = 'taken' WHERE id = 2");
        ADD_FAILURE() << "the held row was written";
    } catch (const suite::DbError& e) {
        EXPECT_TRUE(e.IsBusy()) << e.what();
    }
    other->RollbackTrans();
    EXPECT_EQ(Db().Scalar("SELECT memo FROM t WHERE id = 2")->Text(), "m2");
    quick->Execute("UPDATE t SET memo = 'taken' WHERE id = 2");
    EXPECT_EQ(Db().Scalar("SELECT memo FROM t WHERE id = 2")->Text(), "taken");
}

}  // namespace
