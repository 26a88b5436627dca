// The connections of a station (a process) share its server sessions: one holds a transaction,
// another serves the other connections' reads and writes meanwhile, which never join it.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "suite/db/pg_idle_sessions.h"
#include "support/temp_account.h"

namespace {

class StationSessionTest : public ::testing::Test {
protected:
    StationSessionTest() { Db().ExecuteScript("CREATE TABLE probe (id INTEGER)"); }
    suite::Connection& Db() { return account.Db(); }
    std::unique_ptr<suite::Connection> Other() { return suite::OpenConnection(account.ConnectionText()); }
    bool OnServer() { return Db().GetDialect() == suite::Dialect::Server; }
    int Held() { return suite::SessionsHeld(Db().Parts().server); }
    static long long Count(suite::Connection& conn) { return conn.Scalar("SELECT count(*) FROM probe")->Int(); }

    testsupport::TempAccount account;
};

// What another connection reads during a transaction is what is committed: a document's save
// that reads its stored lines again must not see the ones it is writing.
TEST_F(StationSessionTest, ReadsOfOtherConnectionsDuringATransactionSeeOnlyWhatIsCommitted) {
    auto saving = Other(), looking = Other();
    Db().Execute("INSERT INTO probe (id) VALUES (1)");
    saving->BeginTrans();
    saving->Execute("INSERT INTO probe (id) VALUES (2)");
    EXPECT_EQ(Count(*looking), 1);
    EXPECT_EQ(Count(*saving), 2);
    saving->CommitTrans();
    EXPECT_EQ(Count(*looking), 2);
    if (OnServer()) {
        EXPECT_LE(Held(), 2);
    }
}

// The second session, made for reads during a transaction, is ended once it has stood idle a while:
// an idle station holds one session of the server.
TEST_F(StationSessionTest, TheSecondSessionIsEndedOnceIdle) {
    if (!OnServer()) GTEST_SKIP() << "a file account has no server sessions";
    suite::SetSpareSessionLinger(std::chrono::milliseconds(50));
    auto saving = Other(), looking = Other();
    saving->BeginTrans();
    saving->Execute("INSERT INTO probe (id) VALUES (1)");
    EXPECT_EQ(Count(*looking), 0);
    EXPECT_EQ(Held(), 2);
    saving->CommitTrans();
    EXPECT_EQ(Count(*looking), 1);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Held() > 1 && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(Held(), 1);
    EXPECT_EQ(Count(*saving), 1);  // the connections go on on the one left
    suite::SetSpareSessionLinger(std::chrono::seconds(10));
}

TEST_F(StationSessionTest, AWriteOfAnotherConnectionDuringATransactionCommitsOnItsOwn) {
    if (!OnServer()) GTEST_SKIP() << "a file account has one writer at a time";
    auto saving = Other(), numbering = Other();
    saving->BeginTrans(suite::TransactionLocks::Keys);
    saving->Execute("INSERT INTO probe (id) VALUES (1)");
    numbering->Execute("INSERT INTO probe (id) VALUES (7)");
    // A statement that reads as it writes, through Query, is a write too.
    EXPECT_EQ(numbering->Query("UPDATE probe SET id = 8 WHERE id = 7 RETURNING id").Field(0).Int(), 8);
    numbering->BeginTrans(suite::TransactionLocks::Keys);
    numbering->Execute("INSERT INTO probe (id) VALUES (9)");
    EXPECT_EQ(Count(*numbering), 2);  // its own transaction: the rows committed and its own
    numbering->CommitTrans();
    saving->RollbackTrans();
    EXPECT_EQ(Count(Db()), 2);
    EXPECT_EQ(Db().Scalar("SELECT min(id) FROM probe")->Int(), 8);
    EXPECT_LE(Held(), 2);
}

TEST_F(StationSessionTest, AReadFromAnotherThreadDoesNotJoinTheTransaction) {
    auto saving = Other();
    Db().Execute("INSERT INTO probe (id) VALUES (1)");
    saving->BeginTrans();
    saving->Execute("INSERT INTO probe (id) VALUES (2)");
    const long long seen = std::async(std::launch::async, [&] {
                               auto elsewhere = Other();
                               return Count(*elsewhere);
                           }).get();
    EXPECT_EQ(seen, 1);
    saving->RollbackTrans();
}

// The transaction's connection hands over its rows while the receiver reads on another connection
// and the transaction goes on afterwards.
TEST_F(StationSessionTest, ARowReceiverOfTheTransactionMayReadOnAnotherConnection) {
    Db().ExecuteAll({{"INSERT INTO probe (id) VALUES (1)", {}}, {"INSERT INTO probe (id) VALUES (2)", {}}});
    auto saving = Other(), looking = Other();
    saving->BeginTrans();
    saving->Execute("INSERT INTO probe (id) VALUES (3)");
    std::vector<long long> seen;
    saving->QueryEach("SELECT id FROM probe WHERE id < 3 ORDER BY id", {}, nullptr,
                      [&](std::vector<suite::FieldValue>& row) {
                          seen.push_back(row[0].Int());
                          seen.push_back(looking->Scalar("SELECT max(id) FROM probe WHERE id <= ?", {row[0].Int()})
                                             ->Int());
                      });
    saving->Execute("INSERT INTO probe (id) VALUES (4)");
    saving->CommitTrans();
    EXPECT_EQ(seen, (std::vector<long long>{1, 1, 2, 2}));
    EXPECT_EQ(Count(Db()), 4);
}

}  // namespace
