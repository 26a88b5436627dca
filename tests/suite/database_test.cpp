// The data layer's refusals (the write lock on both engines: db/write_lock_test): a full disk, numbers REAL cannot hold, and account files that cannot be used.
#include "suite/db/database.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "suite_account.h"

namespace {

using suitetest::SuiteAccount;

class DatabaseTest : public ::testing::Test {
protected:
    DatabaseTest() { Db().ExecuteScript("CREATE TABLE t (id INTEGER, memo TEXT, amount NUMERIC)"); }
    suite::Connection& Db() { return account.Db(); }

    SuiteAccount account;
};

TEST_F(DatabaseTest, AFullDiskIsSaidAndNothingIsKept) {
    Db().Execute("INSERT INTO t (id) VALUES (1)");
    // The file may not grow any more: what a full disk does to a write.
    {
        suite::FileEngineStatements settings(Db());
        long long pages = Db().Scalar("PRAGMA page_count")->Int();
        Db().ExecuteScript("PRAGMA max_page_count = " + std::to_string(pages));
    }
    Db().BeginTrans();
    try {
        Db().Execute("INSERT INTO t (id, memo) VALUES (2, ?)", {std::string(64 * 1024, 'x')});
        FAIL() << "a write beyond the disk's room succeeded";
    } catch (const suite::DbError& e) {
        EXPECT_TRUE(e.IsDiskFull());
        EXPECT_NE(std::string(e.what()).find("磁盘已满"), std::string::npos) << e.what();
    }
    Db().RollbackTrans();
    EXPECT_EQ(Db().Scalar("SELECT count(*) FROM t")->Int(), 1);
}

TEST_F(DatabaseTest, ANumberIsStoredExactlyOrRefused) {
    const std::pair<const char*, bool> cases[] = {
        {"123456789012345", true},                  // 15 whole digits: REAL holds them
        {"-123456789012345.5", true},               // the fraction is the decimals' business
        {"1234567890123456", false},                // a 16th whole digit would be rounded away
        {"99999999999999999999.123456789", false},  // and so would these
    };
    for (const auto& [text, stored] : cases) {
        const suite::Decimal value = suite::Decimal::FromText(text);
        if (stored) {
            EXPECT_NO_THROW(Db().Execute("INSERT INTO t (amount) VALUES (?)", {value})) << text;
        } else {
            EXPECT_THROW(Db().Execute("INSERT INTO t (amount) VALUES (?)", {value}), suite::DbError) << text;
        }
    }
    EXPECT_EQ(Db().Scalar("SELECT count(*) FROM t")->Int(), 2);
}

TEST(AccountFilesTest, AFileThatCannotBeUsedIsNamedWithItsCauseAndNothingIsCreated) {
    struct Case {
        const char* file;
        const char* content;  // nullptr: the file is missing
        const char* cause;
    };
    const Case cases[] = {
        {"workflow.db", nullptr, "工作流数据库文件"},
        {"meta.db", "", "为空"},
        {"system.db", "this is no database, only text that is long enough", "已损坏"},
        {"account.db", nullptr, "账套数据库文件"},
    };
    for (const Case& c : cases) {
        SuiteAccount account;
        const std::string text = account.ConnectionText();
        account.Db().Close();
        const auto path = std::filesystem::path(suite::ConnectionText::Parse(text).account).parent_path() / c.file;
        std::filesystem::remove(path);
        if (c.content) std::ofstream(path) << c.content;
        suite::Connection conn;
        try {
            conn.Open(text);
            ADD_FAILURE() << c.file << " opened";
        } catch (const suite::DbError& e) {
            EXPECT_NE(std::string(e.what()).find(c.file), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.cause), std::string::npos) << e.what();
        }
        EXPECT_FALSE(conn.IsOpen());
        EXPECT_EQ(std::filesystem::exists(path), c.content != nullptr) << c.file;
    }
}

// Permissions stop an ordinary user, not root: run as root, the account is opened in a child
// process that first gives up root for the unprivileged user "nobody".
TEST(AccountFilesTest, AnAccountFolderThatCannotBeWrittenIsNamedAsSuch) {
    namespace fs = std::filesystem;
    SuiteAccount account;
    const std::string text = account.ConnectionText();
    account.Db().Close();
    const std::string folder = fs::path(suite::ConnectionText::Parse(text).account).parent_path().string();
    fs::permissions(folder, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(out[0]);
        std::string said = "opened";
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
            said = "could not give up root";
        } else {
            // Opened, and made anew there.
            said.clear();
            for (bool create : {false, true}) {
                try {
                    suite::Connection conn;
                    conn.Open(text, create);
                    said += "opened\n";
                } catch (const std::exception& e) {
                    said += std::string(e.what()) + "\n";
                }
            }
        }
        (void)!write(out[1], said.data(), said.size());
        _exit(0);
    }
    close(out[1]);
    std::string said;
    char buffer[512];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    waitpid(child, nullptr, 0);
    fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(said, "账套文件夹不可写: " + folder + "\n账套文件夹不可写: " + folder + "\n");
}

// A reader of the account's own tables opens the account's file alone, of the same account; a
// server's text stays as it is.
TEST(AccountFilesTest, TheAccountsFileAloneReadsTheAccountsTables) {
    SuiteAccount account;
    account.Db().ExecuteScript("CREATE TABLE t (id INTEGER); INSERT INTO t VALUES (7)");
    const std::string text = account.ConnectionText();
    const suite::ConnectionText whole = suite::ConnectionText::Parse(text);
    const suite::ConnectionText alone = suite::ConnectionText::Parse(suite::ConnectionText::OfAccountFile(text));
    EXPECT_EQ(alone.account, whole.account);
    EXPECT_EQ(alone.accId, whole.accId);
    EXPECT_TRUE(alone.system.empty() && alone.workflow.empty() && alone.meta.empty());
    suite::Connection reader;
    reader.Open(alone.ToString());
    EXPECT_EQ(reader.Query("select id from t").Field(0).Int(), 7);
    const std::string server = "server=host=db.example port=5432 dbname=acc;acc=002";
    EXPECT_EQ(suite::ConnectionText::OfAccountFile(server), server);
}

}  // namespace
