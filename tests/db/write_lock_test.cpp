// Write transactions on one account follow one another on either engine: a second one waits for
// the first, and one kept waiting past the busy timeout is refused with the reason. Readers are
// not held up. On a server, transactions that lock their own keys run side by side unless their
// keys meet, and a transaction that locks the account waits for them all.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <thread>

#include "support/temp_account.h"

namespace {

class WriteLockTest : public ::testing::Test {
protected:
    WriteLockTest() { Db().ExecuteScript("CREATE TABLE lock_probe (id INTEGER)"); }
    suite::Connection& Db() { return account.Db(); }
    std::unique_ptr<suite::Connection> Other() { return suite::OpenConnection(account.ConnectionText()); }

    testsupport::TempAccount account;
};

TEST_F(WriteLockTest, ASecondWriterWaitsForTheFirstAndThenSeesItsRows) {
    auto other = Other();
    other->BeginTrans();
    other->Execute("INSERT INTO lock_probe (id) VALUES (1)");
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        other->CommitTrans();
    });
    Db().SetBusyTimeout(5000);
    Db().BeginTrans();  // waits, then holds the lock: its reads see the other's row
    auto count = Db().Scalar("SELECT count(*) FROM lock_probe");
    Db().Execute("INSERT INTO lock_probe (id) VALUES (2)");
    Db().CommitTrans();
    release.join();
    EXPECT_EQ(count->Int(), 1);
    EXPECT_EQ(Db().Scalar("SELECT count(*) FROM lock_probe")->Int(), 2);
}

TEST_F(WriteLockTest, AWriterKeptWaitingTooLongIsRefusedWithTheReasonWhileReadersRead) {
    auto other = Other();
    // Another station's transaction, begun in a thread of its own: the reads of this one's
    // connections do not run inside it.
    std::async(std::launch::async, [&] {
        other->BeginTrans();
        other->Execute("INSERT INTO lock_probe (id) VALUES (1)");
    }).get();
    EXPECT_EQ(Db().Scalar("SELECT count(*) FROM lock_probe")->Int(), 0);
    Db().SetBusyTimeout(100);
    try {
        Db().BeginTrans();
        FAIL() << "began while another connection wrote";
    } catch (const suite::DbError& e) {
        EXPECT_TRUE(e.IsBusy()) << e.what();
        EXPECT_NE(std::string(e.what()).find("其他站点正在写入"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(Db().InTransaction());
    other->RollbackTrans();
    Db().BeginTrans();
    Db().Execute("INSERT INTO lock_probe (id) VALUES (2)");
    Db().CommitTrans();
    EXPECT_EQ(Db().Scalar("SELECT count(*) FROM lock_probe")->Int(), 1);
}

bool BusyWithTheReason(const std::function<void()>& work) {
    try {
        work();
    } catch (const suite::DbError& e) {
        EXPECT_NE(std::string(e.what()).find("其他站点正在写入"), std::string::npos) << e.what();
        return e.IsBusy();
    }
    return false;
}

TEST_F(WriteLockTest, AnAccountWideWriterWaitsForOneThatLocksItsOwnKeys) {
    auto other = Other();
    other->BeginTrans(suite::TransactionLocks::Keys);
    other->LockKeys({"plan 1"});
    Db().SetBusyTimeout(100);
    EXPECT_TRUE(BusyWithTheReason([&] { Db().BeginTrans(); }));
    EXPECT_FALSE(Db().InTransaction());
    other->CommitTrans();
    Db().BeginTrans();
    Db().CommitTrans();
}

TEST_F(WriteLockTest, OnAServerWritersOfOtherKeysGoOnAndOnlyOneOfTheSameKeyWaits) {
    if (Db().GetDialect() == suite::Dialect::Embedded) GTEST_SKIP() << "a file account has one writer at a time";
    auto other = Other();
    other->BeginTrans(suite::TransactionLocks::Keys);
    other->LockKeys({"plan 1", "quota 01"});
    other->Execute("INSERT INTO lock_probe (id) VALUES (1)");
    Db().SetBusyTimeout(100);
    Db().BeginTrans(suite::TransactionLocks::Keys);
    Db().LockKeys({"plan 2"});
    Db().Execute("INSERT INTO lock_probe (id) VALUES (2)");
    EXPECT_TRUE(BusyWithTheReason([&] { Db().LockKeys({"quota 02", "quota 01"}); }));
    Db().RollbackTrans();
    other->CommitTrans();
    EXPECT_EQ(Db().Scalar("SELECT count(*) FROM lock_probe")->Int(), 1);
}

}  // namespace
