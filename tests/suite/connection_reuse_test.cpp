// A connection opened after another one closed starts as a new one would: nothing of the closed
// connection's work (its open transaction, temporary tables, prepared statements) reaches it, on
// either engine; on a server its session may be a kept one, and one the server ended meanwhile is
// replaced without the caller noticing.
#include "suite/db/database.h"

#include <gtest/gtest.h>

#include "support/temp_account.h"

namespace {

class ConnectionReuseTest : public ::testing::Test {
protected:
    ConnectionReuseTest() { account.Db().ExecuteScript("CREATE TABLE reuse_t (id INTEGER, memo VARCHAR(20), day DATE)"); }
    std::unique_ptr<suite::Connection> Open() { return suite::OpenConnection(account.ConnectionText()); }

    testsupport::TempAccount account;
};

TEST_F(ConnectionReuseTest, NothingOfAClosedConnectionReachesTheNextOne) {
    {
        auto closed = Open();
        closed->Execute("CREATE TEMP TABLE reuse_scratch (id INTEGER)");
        EXPECT_EQ(closed->Query("SELECT * FROM reuse_t").FieldCount(), 3);
        closed->BeginTrans();
        closed->Execute("INSERT INTO reuse_t (id, memo) VALUES (1, 'left open')");
    }
    account.Db().ExecuteScript("ALTER TABLE reuse_t ADD COLUMN added INTEGER");

    auto next = Open();
    EXPECT_EQ(next->Scalar("SELECT count(*) FROM reuse_t")->Int(), 0) << "the open transaction was kept";
    EXPECT_EQ(next->Query("SELECT * FROM reuse_t").FieldCount(), 4) << "a statement of the closed one was used";
    next->Execute("CREATE TEMP TABLE reuse_scratch (id INTEGER)");  // the closed one's is gone
    next->BeginTrans();  // no write lock left behind
    next->Execute("INSERT INTO reuse_t (id, memo, day) VALUES (2, 'kept', ?)", {std::string("2024-03-05")});
    next->CommitTrans();
    // The session's settings hold again: dates read as the module wrote them.
    EXPECT_EQ(next->Scalar("SELECT day FROM reuse_t WHERE id = 2")->Text(), "2024-03-05");
}

TEST_F(ConnectionReuseTest, AKeptSessionTheServerEndedIsReplaced) {
    if (account.Db().GetDialect() != suite::Dialect::Server) GTEST_SKIP() << "only a server keeps sessions";
    std::string ended;
    {
        auto closed = Open();
        ended = closed->Scalar("SELECT pg_backend_pid()")->Text();
    }
    account.Db().Execute("SELECT pg_terminate_backend(CAST(? AS INTEGER))", {ended});
    for (int i = 0; i < 100 && account.Db().Scalar("SELECT count(*) FROM pg_stat_activity WHERE pid = CAST(? AS INTEGER)",
                                                   {ended})->Int() > 0; ++i)
        ;

    auto next = Open();
    EXPECT_NE(next->Scalar("SELECT pg_backend_pid()")->Text(), ended);
    EXPECT_EQ(next->Scalar("SELECT count(*) FROM reuse_t")->Int(), 0);
}

}  // namespace

namespace {

// A connection lost while the commit was under way: the server may have made it, so the person is
// not told that the work was undone.
TEST_F(ConnectionReuseTest, AConnectionLostAtCommitDoesNotSayTheWorkWasUndone) {
    if (account.Db().GetDialect() != suite::Dialect::Server) GTEST_SKIP() << "the embedded engine has no connection";
    account.Db().ExecuteScript(
        "CREATE FUNCTION reuse_end_session() RETURNS trigger LANGUAGE plpgsql AS"
        " $$ BEGIN PERFORM pg_terminate_backend(pg_backend_pid()); RETURN NULL; END $$;"
        "CREATE CONSTRAINT TRIGGER reuse_end_at_commit AFTER INSERT ON reuse_t DEFERRABLE INITIALLY DEFERRED"
        " FOR EACH ROW EXECUTE FUNCTION reuse_end_session()");
    auto station = Open();
    station->BeginTrans();
    station->Execute("INSERT INTO reuse_t (id, memo) VALUES (3, 'at commit')");
    try {
        station->CommitTrans();
        FAIL() << "the commit was reported done";
    } catch (const suite::DbError& e) {
        const std::string text = e.what();
        EXPECT_NE(text.find("无法确认内容是否已写入"), std::string::npos) << text;
        EXPECT_EQ(text.find("已撤销"), std::string::npos) << text;
    }
    // The station goes on: the next statement runs on a new session.
    EXPECT_EQ(station->Scalar("SELECT count(*) FROM reuse_t WHERE id = 3")->Int(), 0);
}

// A connection lost outside a transaction: a read changed nothing, and a write may have been made
// before the connection went; neither is said to be undone.
TEST_F(ConnectionReuseTest, ALostConnectionOutsideATransactionIsNotSaidToHaveUndoneWork) {
    if (account.Db().GetDialect() != suite::Dialect::Server) GTEST_SKIP() << "the embedded engine has no connection";
    account.Db().ExecuteScript(
        "CREATE FUNCTION reuse_end_now() RETURNS integer LANGUAGE plpgsql AS"
        " $$ BEGIN PERFORM pg_terminate_backend(pg_backend_pid()); RETURN 1; END $$;"
        "INSERT INTO reuse_t (id, memo) VALUES (1, 'there')");
    struct Case {
        const char* sql;
        const char* said;
        const char* notSaid;
    };
    const Case cases[] = {
        {"SELECT reuse_end_now() FROM reuse_t", "数据库服务器连接已断开", "无法确认"},
        {"INSERT INTO reuse_t (id, memo) SELECT reuse_end_now(), 'lost'", "无法确认内容是否已写入", "已撤销"},
    };
    for (const Case& c : cases) {
        auto station = Open();
        try {
            station->Execute(c.sql);
            FAIL() << c.sql << " was reported done";
        } catch (const suite::DbError& e) {
            const std::string text = e.what();
            EXPECT_NE(text.find(c.said), std::string::npos) << text;
            EXPECT_EQ(text.find(c.notSaid), std::string::npos) << text;
            EXPECT_EQ(text.find("已撤销"), std::string::npos) << text;
        }
        EXPECT_EQ(station->Scalar("SELECT count(*) FROM reuse_t")->Int(), 1) << "the station goes on";
    }
}

}  // namespace
