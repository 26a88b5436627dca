// Write transactions on one account follow one another on either engine: a second one waits for
// the first, and one kept waiting past the busy timeout is refused with the reason. Readers are
// not held up. On a server, transactions that lock their own keys run side by side unless their
// keys meet, and a transaction that locks the account waits for them all. On a file account the
// writers of every process queue for their turn, which each gives back however its transaction
// ends.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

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

// A word from one process to another through a pipe; a wait gives up after ten seconds.
class Word {
public:
    Word() { EXPECT_EQ(pipe(ends_), 0); }
    ~Word() {
        close(ends_[0]);
        close(ends_[1]);
    }
    void Send() { EXPECT_EQ(write(ends_[1], "!", 1), 1); }
    bool Wait() {
        pollfd ready{ends_[0], POLLIN, 0};
        char c = 0;
        return poll(&ready, 1, 10000) == 1 && read(ends_[0], &c, 1) == 1;
    }

private:
    int ends_[2] = {-1, -1};
};

// `work` run by a station of its own, another process; it ends with status 0 when the work did.
pid_t Station(const std::function<void()>& work) {
    const pid_t pid = fork();
    if (pid == 0) {
        int status = 0;
        try {
            work();
        } catch (...) {
            status = 1;
        }
        _exit(status);
    }
    return pid;
}

int EndOf(pid_t station) {
    int status = -1;
    waitpid(station, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class FileWritersTest : public WriteLockTest {
protected:
    void SetUp() override {
        if (Db().GetDialect() != suite::Dialect::Embedded) GTEST_SKIP() << "turns between processes of a file account";
        // No connection of this process's is carried into the stations it forks.
        Db().Close();
    }
    void Reopen() { Db().Open(account.ConnectionText()); }
};

TEST_F(FileWritersTest, AWriterOfAnotherProcessIsWaitedForAndThenTheNextGoesOn) {
    Word begun, release;
    const pid_t station = Station([&] {
        auto conn = suite::OpenConnection(account.ConnectionText());
        conn->BeginTrans();
        conn->Execute("INSERT INTO lock_probe (id) VALUES (1)");
        begun.Send();
        if (!release.Wait()) throw std::runtime_error("never released");
        conn->Execute("INSERT INTO lock_probe (id) VALUES (2)");
        conn->CommitTrans();
    });
    ASSERT_TRUE(begun.Wait());
    Reopen();
    Db().SetBusyTimeout(10000);
    std::thread later([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        release.Send();
    });
    Db().BeginTrans();  // the other station's whole transaction is committed before this one begins
    EXPECT_EQ(Db().Scalar("SELECT count(*) FROM lock_probe")->Int(), 2);
    Db().Execute("INSERT INTO lock_probe (id) VALUES (3)");
    Db().CommitTrans();
    later.join();
    EXPECT_EQ(EndOf(station), 0);
    EXPECT_EQ(Db().Scalar("SELECT count(*) FROM lock_probe")->Int(), 3);
}

TEST_F(FileWritersTest, AWriterKeptWaitingIsRefusedAndTheTurnGoesWhenTheHolderDies) {
    Word begun, die;
    const pid_t station = Station([&] {
        auto conn = suite::OpenConnection(account.ConnectionText());
        conn->BeginTrans();
        conn->Execute("INSERT INTO lock_probe (id) VALUES (1)");
        begun.Send();
        die.Wait();
        _exit(0);  // neither committed nor rolled back: the process just ends
    });
    ASSERT_TRUE(begun.Wait());
    Reopen();
    Db().SetBusyTimeout(100);
    EXPECT_TRUE(BusyWithTheReason([&] { Db().BeginTrans(); }));
    EXPECT_FALSE(Db().InTransaction());
    die.Send();
    EXPECT_EQ(EndOf(station), 0);
    Db().SetBusyTimeout(5000);
    Db().BeginTrans();
    Db().Execute("INSERT INTO lock_probe (id) VALUES (2)");
    Db().CommitTrans();
    EXPECT_EQ(Db().Scalar("SELECT id FROM lock_probe")->Int(), 2);
}

TEST_F(FileWritersTest, AFailedCommitRollsBackAndGivesTheTurnBack) {
    Reopen();
    {
        suite::FileEngineStatements own(Db());
        Db().ExecuteScript(
            "CREATE TABLE probe_parent (id INTEGER PRIMARY KEY);"
            "CREATE TABLE probe_child (parent INTEGER REFERENCES probe_parent (id) DEFERRABLE INITIALLY DEFERRED);");
    }
    auto other = Other();
    {
        suite::FileEngineStatements own(*other);
        other->ExecuteScript("PRAGMA foreign_keys = ON;");
    }
    other->BeginTrans();
    other->Execute("INSERT INTO lock_probe (id) VALUES (1)");
    other->Execute("INSERT INTO probe_child (parent) VALUES (7)");  // refused only at the commit
    EXPECT_THROW(other->CommitTrans(), suite::DbError);
    Db().SetBusyTimeout(100);
    Db().BeginTrans();  // before the other ended its transaction by RollbackTrans
    Db().Execute("INSERT INTO lock_probe (id) VALUES (2)");
    Db().CommitTrans();
    other->RollbackTrans();
    EXPECT_FALSE(other->InTransaction());
    EXPECT_EQ(Db().Scalar("SELECT count(*) FROM probe_child")->Int(), 0);
    EXPECT_EQ(Db().Scalar("SELECT group_concat(id) FROM lock_probe")->Text(), "2");
}

// The numbering's counter, written on a connection of its own outside any transaction, queues with
// the transactions rather than waiting for a gap between them.
TEST_F(FileWritersTest, AShortWriteInTurnAndATransactionWaitForEachOther) {
    Reopen();
    auto numbering = Other();
    numbering->SetBusyTimeout(100);
    Db().SetBusyTimeout(100);
    {
        suite::WritersTurnScope turn(*numbering);
        numbering->Execute("INSERT INTO lock_probe (id) VALUES (1)");
        EXPECT_TRUE(BusyWithTheReason([&] { Db().BeginTrans(); }));
    }
    Db().BeginTrans();
    EXPECT_TRUE(BusyWithTheReason([&] { suite::WritersTurnScope turn(*numbering); }));
    Db().RollbackTrans();
    suite::WritersTurnScope turn(*numbering);
    numbering->Execute("INSERT INTO lock_probe (id) VALUES (2)");
    EXPECT_EQ(Db().Scalar("SELECT count(*) FROM lock_probe")->Int(), 2);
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

namespace {

// On a server, sessions that read at one instant see the account as it was when the first began,
// whatever another station commits meanwhile; a name that is not the server's is refused.
TEST_F(WriteLockTest, SessionsReadingAtOneInstantSeeTheSameStateWhateverIsCommittedMeanwhile) {
    if (Db().GetDialect() != suite::Dialect::Server) GTEST_SKIP() << "one instant shared is a server's";
    Db().Execute("INSERT INTO lock_probe (id) VALUES (1)");
    auto first = Other(), later = Other();
    first->BeginReadAtOneInstant();
    const std::string instant = first->InstantName();
    Db().Execute("INSERT INTO lock_probe (id) VALUES (2)");
    later->BeginReadAtOneInstant(instant);
    Db().Execute("UPDATE lock_probe SET id = 10 WHERE id = 1");
    EXPECT_EQ(first->Scalar("SELECT sum(id) FROM lock_probe")->Int(), 1);
    EXPECT_EQ(later->Scalar("SELECT sum(id) FROM lock_probe")->Int(), 1);
    later->CommitTrans();
    first->CommitTrans();
    EXPECT_EQ(Db().Scalar("SELECT sum(id) FROM lock_probe")->Int(), 12);

    // Once the first session's transaction ended its instant is gone; nor does a text that is no
    // instant's name reach the server.
    for (const std::string& bad : {instant, std::string("1'; DROP TABLE lock_probe; --"), std::string("0000-1 x")}) {
        EXPECT_THROW(later->BeginReadAtOneInstant(bad), suite::DbError) << bad;
        EXPECT_FALSE(later->InTransaction()) << bad;
    }
    EXPECT_EQ(Db().Scalar("SELECT count(*) FROM lock_probe")->Int(), 2);
}

}  // namespace
