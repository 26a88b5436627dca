// Reads aside on the threads kept for them: one read after another runs on the same thread (in the
// heap its last read grew), a read started while others run does not wait for them, and a read's
// result or failure reaches the one who takes it; a process made by fork() has threads of its own.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "suite/db/aside_read.h"
#include "suite/db/aside_threads.h"
#include "suite_account.h"

namespace {

// The tasks a thread has run, its own count (a thread made afresh may reuse an ended one's id).
thread_local int tasksRun = 0;

struct Ran {
    std::thread::id thread;
    int tasks = 0;
};

// Where a task ran, once its result is in.
Ran RunAndWait() {
    auto ran = std::make_shared<Ran>();
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> in = done->get_future();
    suite::RunAside([ran] { *ran = {std::this_thread::get_id(), ++tasksRun}; }, [done] { done->set_value(); });
    in.wait();
    return *ran;
}

TEST(AsideThreadsTest, ReadsOneAfterAnotherRunOnOneThread) {
    const Ran first = RunAndWait();
    EXPECT_NE(first.thread, std::this_thread::get_id());
    for (int i = 1; i <= 5; ++i) {
        const Ran next = RunAndWait();
        EXPECT_EQ(next.thread, first.thread) << "read " << i;
        EXPECT_EQ(next.tasks, first.tasks + i) << "read " << i;
    }
}

TEST(AsideThreadsTest, AReadStartedWhileOthersRunWaitsForNone) {
    // Each read but the last waits for the last to start, so all are busy at once: were a read to
    // wait for a busy thread, none would end. (Waiting only for the next one, the first could end
    // before the last was started, and lend it its thread.)
    const int reads = 4;
    std::promise<void> lastStarted;
    const std::shared_future<void> last = lastStarted.get_future().share();
    std::vector<std::future<std::thread::id>> ran;
    for (int i = 0; i < reads; ++i) {
        auto done = std::make_shared<std::promise<std::thread::id>>();
        auto id = std::make_shared<std::thread::id>();
        ran.push_back(done->get_future());
        suite::RunAside(
            [&lastStarted, i, last, id] {
                ++tasksRun;
                if (i + 1 == reads)
                    lastStarted.set_value();
                else
                    last.wait();
                *id = std::this_thread::get_id();
            },
            [done, id] { done->set_value(*id); });
    }
    std::vector<std::thread::id> threads;
    for (auto& r : ran) threads.push_back(r.get());
    for (int i = 0; i < reads; ++i)
        for (int j = i + 1; j < reads; ++j) EXPECT_NE(threads[i], threads[j]) << i << " and " << j;
    // Idle again, the first thread made takes the next read.
    const Ran once = RunAndWait(), again = RunAndWait();
    EXPECT_EQ(again.thread, once.thread);
    EXPECT_EQ(again.tasks, once.tasks + 1);
}

TEST(AsideThreadsTest, AProcessMadeByForkRunsReadsOnThreadsOfItsOwn) {
    RunAndWait();  // the parent's threads, none of which the child has
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const Ran ran = RunAndWait();
        _exit(ran.tasks == 1 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(AsideThreadsTest, AReadsResultOrFailureReachesItsTaker) {
    suitetest::SuiteAccount account;
    suite::Connection& db = account.Db();
    db.ExecuteScript("CREATE TABLE t (n INTEGER); INSERT INTO t VALUES (1), (2), (3);");
    const std::string text = account.ConnectionText();
    suite::AsideRead<long long> sum(text, [](suite::Connection& c) { return c.Scalar("SELECT sum(n) FROM t")->Int(); });
    EXPECT_EQ(sum.Take(db), 6);
    // Refused aside by the engine, the read is made again on the taker's connection, which sees its
    // own uncommitted row.
    db.BeginTrans();
    db.Execute("INSERT INTO t VALUES (4)");
    bool onTaker = false;
    suite::AsideRead<long long> again(text, [&db, &onTaker](suite::Connection& c) {
        if (&c != &db) throw suite::DbError(1, "no such table: nowhere");
        onTaker = true;
        return c.Scalar("SELECT sum(n) FROM t")->Int();
    });
    EXPECT_EQ(again.Take(db), 10);
    EXPECT_TRUE(onTaker);
    db.RollbackTrans();
    suite::AsideRead<int> broken(text, [](suite::Connection&) -> int { throw std::logic_error("not a read"); });
    EXPECT_THROW(broken.Take(db), std::logic_error);
}

}  // namespace
