// The copy aside of an older file account, with the opening killed part-way and with several
// processes opening the account at once; on a server account several openings at once upgrade it
// once. Each opening runs in a process of its own, as stations do.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "db/account_aside.h"
#include "db/account_upgrade.h"
#include "suite/db/database.h"
#include "support/temp_account.h"
#include "support/unwritable_folder.h"

namespace {

namespace fs = std::filesystem;

const char* const kExpected = "before-upgrade-from-version-0";
const char* const kFiles[] = {"account.db", "system.db", "workflow.db", "meta.db"};

bool OnServer(testsupport::TempAccount& account) { return account.Db().GetDialect() == suite::Dialect::Server; }

// An account as a program before recorded versions left it, its test connection closed so that a
// child process opens the files alone.
void MakeUnversioned(testsupport::TempAccount& account) {
    account.Db().Execute("DELETE FROM accinformation WHERE csysid = 'ST' AND cid = ?", {std::string(db::kVersionRow)});
    account.Db().Close();
}

std::vector<std::string> AsideEntries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find("before-upgrade") != std::string::npos)
            names.push_back(entry.path().filename().string());
    return names;
}

// The opening of one station: what it was told, one line each.
std::string Open(const std::string& text) {
    suite::Connection conn;
    conn.Open(text);
    std::string said;
    for (const std::string& notice : db::UpgradeNotices(db::UpgradeAccount(conn))) said += notice + "\n";
    return said;
}

// Runs `body` in a child process; its text comes back through a pipe.
struct Child {
    pid_t pid = -1;
    int out = -1;
};

// With `go`, the child waits until every writer of that pipe has closed it.
Child Start(const std::function<std::string()>& body, const int* go = nullptr) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeEnds[0]);
        if (go) {
            close(go[1]);
            char c;
            (void)!read(go[0], &c, 1);
        }
        std::string said;
        try {
            said = body();
        } catch (const std::exception& e) {
            said = std::string("error: ") + e.what();
        }
        (void)!write(pipeEnds[1], said.data(), said.size());
        _exit(0);
    }
    close(pipeEnds[1]);
    return {pid, pipeEnds[0]};
}

// What the child said and how it ended.
std::pair<std::string, int> Finish(const Child& child) {
    std::string said;
    char buffer[512];
    for (ssize_t n; (n = read(child.out, buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<size_t>(n));
    close(child.out);
    int status = 0;
    waitpid(child.pid, &status, 0);
    return {said, status};
}

void ExpectWholeCopyOfVersionZero(const fs::path& aside) {
    for (const char* file : kFiles) {
        EXPECT_TRUE(fs::is_regular_file(aside / file)) << aside / file;
        EXPECT_FALSE(fs::exists(aside / (std::string(file) + "-journal"))) << file;
    }
    suite::Connection before;
    before.Open(suite::ConnectionText::ForFolder(aside.string(), "001").ToString());
    EXPECT_EQ(db::AccountVersion(before), 0);
    EXPECT_FALSE(before.RelationColumns("qv_MaterialAppVouch").empty()) << "the tables are there";
}

// The first opening is killed at each point of its copy: before any file, after each file, and
// with every file written and flushed but the copy not yet named. The next opening removes what
// was left and makes the one whole copy under the name it tells.
TEST(AccountAside, AnOpeningKilledWhileCopyingLeavesNoHalfCopyAndTheNextMakesTheWholeOne) {
    for (int killedAt = 0; killedAt <= 4; ++killedAt) {
        SCOPED_TRACE("killed with " + std::to_string(killedAt) + " files written");
        testsupport::TempAccount account;
        if (OnServer(account)) GTEST_SKIP() << "a server account is copied aside by nothing";
        MakeUnversioned(account);
        const std::string text = account.ConnectionText();
        const auto [said, status] = Finish(Start([&] {
            db::SetCopyAsideHook([killedAt](int written) {
                if (written == killedAt) raise(SIGKILL);
            });
            return Open(text);
        }));
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << said;
        EXPECT_FALSE(fs::exists(account.Folder() / kExpected)) << "a copy cut short never takes its name";

        const std::string told = Open(text);
        const fs::path expected = account.Folder() / kExpected;
        EXPECT_NE(told.find("升级前的账套文件已复制到 " + expected.string() + "\n"), std::string::npos) << told;
        EXPECT_EQ(AsideEntries(account.Folder()), std::vector<std::string>{kExpected});
        ExpectWholeCopyOfVersionZero(expected);
        EXPECT_EQ(db::AccountVersion(account.Db()), db::kAccountVersion);
    }
}

// No room on the disk for the copy: the opening says that neither the copy nor the upgrade was
// made, leaves no half copy taking the room, and the account keeps its version.
TEST(AccountAside, NoRoomForTheCopyMakesNeitherTheCopyNorTheUpgradeAndSaysSo) {
    testsupport::TempAccount account;
    if (OnServer(account)) GTEST_SKIP() << "a server account is copied aside by nothing";
    MakeUnversioned(account);
    // The account on a disk with room for itself and its log, not for a second copy of it.
    const fs::path small = account.Folder() / "small-disk";
    uintmax_t size = 0;
    for (const auto& entry : fs::directory_iterator(account.Folder()))
        if (entry.is_regular_file()) size += entry.file_size();
    testsupport::SmallDisk disk(small, size + 512 * 1024);
    if (!disk.Unavailable().empty()) GTEST_SKIP() << disk.Unavailable();
    for (const auto& entry : fs::directory_iterator(account.Folder()))
        if (entry.is_regular_file()) fs::copy_file(entry.path(), small / entry.path().filename());
    const std::string text = suite::ConnectionText::ForFolder(small.string(), "001").ToString();

    std::string told;
    try {
        told = Open(text);
    } catch (const suite::Error& e) {
        told = e.what();
    }
    EXPECT_EQ(told, "账套升级前的备份未能做成, 备份和升级都没有做, 账套仍为结构版本 0: 磁盘已满, 请腾出磁盘空间后再试");
    EXPECT_TRUE(AsideEntries(small).empty());
    suite::Connection after;
    after.Open(text);
    EXPECT_EQ(db::AccountVersion(after), 0);
}

// A copy an earlier program left half made under the name (an empty database and the journal of
// its write): it is not kept as the copy, and the whole one takes the name.
TEST(AccountAside, AHalfCopyUnderTheNameIsReplacedByTheWholeOne) {
    testsupport::TempAccount account;
    if (OnServer(account)) GTEST_SKIP() << "a server account is copied aside by nothing";
    MakeUnversioned(account);
    const fs::path expected = account.Folder() / kExpected;
    fs::create_directories(expected);
    std::ofstream(expected / "account.db", std::ios::binary) << std::string("SQLite format 3\0", 16) << std::string(4080, '\0');
    std::ofstream(expected / "account.db-journal", std::ios::binary) << std::string(512, '\0');

    const std::string told = Open(account.ConnectionText());
    EXPECT_NE(told.find("升级前的账套文件已复制到 " + expected.string() + "\n"), std::string::npos) << told;
    EXPECT_EQ(AsideEntries(account.Folder()), std::vector<std::string>{kExpected});
    ExpectWholeCopyOfVersionZero(expected);
}

// A whole copy under the name is kept; the next copy takes the next name and is the one told.
TEST(AccountAside, AWholeCopyUnderTheNameIsKept) {
    testsupport::TempAccount account;
    if (OnServer(account)) GTEST_SKIP() << "a server account is copied aside by nothing";
    MakeUnversioned(account);
    const std::string text = account.ConnectionText();
    Open(text);
    MakeUnversioned(account);
    const std::string told = Open(text);
    const fs::path next = account.Folder() / (std::string(kExpected) + "-2");
    EXPECT_NE(told.find("升级前的账套文件已复制到 " + next.string() + "\n"), std::string::npos) << told;
    EXPECT_EQ(AsideEntries(account.Folder()).size(), 2u);
    ExpectWholeCopyOfVersionZero(account.Folder() / kExpected);
    ExpectWholeCopyOfVersionZero(next);
}

// Two and three stations open the older account at once; the copy is slowed so that the others
// come while it runs. One upgrades and copies, the others find it upgraded and copy nothing.
TEST(AccountAside, StationsOpeningAnOlderAccountAtOnceUpgradeItOnce) {
    for (int stations : {2, 3}) {
        SCOPED_TRACE(std::to_string(stations) + " stations");
        testsupport::TempAccount account;
        const bool server = OnServer(account);
        MakeUnversioned(account);
        const std::string text = account.ConnectionText();
        int go[2];
        ASSERT_EQ(pipe(go), 0);
        std::vector<Child> children;
        for (int i = 0; i < stations; ++i)
            children.push_back(Start(
                [&] {
                    db::SetCopyAsideHook([](int) { std::this_thread::sleep_for(std::chrono::milliseconds(100)); });
                    return Open(text);
                },
                go));
        close(go[0]);
        close(go[1]);  // every child reads the end of the pipe: they start together
        int upgraded = 0, copied = 0;
        for (const Child& child : children) {
            const auto [said, status] = Finish(child);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            EXPECT_EQ(said.find("error"), std::string::npos) << said;
            upgraded += said.find("账套已升级") != std::string::npos ? 1 : 0;
            copied += said.find("升级前的账套文件已复制到") != std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(upgraded, 1);
        EXPECT_EQ(db::AccountVersion(account.Db()), db::kAccountVersion);
        if (server) {
            EXPECT_EQ(copied, 0);
            EXPECT_TRUE(AsideEntries(account.Folder()).empty());
            continue;
        }
        EXPECT_EQ(copied, 1);
        EXPECT_EQ(AsideEntries(account.Folder()), std::vector<std::string>{kExpected});
        ExpectWholeCopyOfVersionZero(account.Folder() / kExpected);
    }
}

}  // namespace
