// A full disk is said as such on either engine, and no other failure is taken for one or for a
// busy account.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cerrno>

#include "support/statement_failures.h"
#include "support/temp_account.h"

namespace {

// The engine's files as they behave on a full disk: the shared-memory file beside an account
// cannot grow, and the system says ENOSPC. The engine reports that as an input/output failure.
struct FullDisk {
    static inline sqlite3_vfs* real = nullptr;
    static inline sqlite3_io_methods methods{};
    sqlite3_vfs vfs{};

    FullDisk() {
        real = sqlite3_vfs_find(nullptr);
        vfs = *real;
        vfs.zName = "full-disk";
        vfs.xOpen = [](sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
            const int rc = real->xOpen(real, name, file, flags, outFlags);
            if (rc == SQLITE_OK && file->pMethods) {
                methods = *file->pMethods;
                methods.xShmMap = [](sqlite3_file*, int, int, int, void volatile**) { return SQLITE_IOERR_SHMSIZE; };
                file->pMethods = &methods;
            }
            return rc;
        };
        vfs.xGetLastError = [](sqlite3_vfs*, int, char*) { return ENOSPC; };
        sqlite3_vfs_register(&vfs, 1);
    }
    ~FullDisk() {
        sqlite3_vfs_unregister(&vfs);
        sqlite3_vfs_register(real, 1);
    }
};

// Opening an account on a full disk said only "disk I/O error"; it names the disk, the account
// and what to do, and is numbered as a full disk.
TEST(DiskFull, AnAccountOpenedOnAFullDiskSaysSo) {
    testsupport::TempAccount account;
    if (account.Db().GetDialect() == suite::Dialect::Server) GTEST_SKIP() << "the embedded engine's own files";
    const std::string text = account.ConnectionText();
    const std::string file = suite::ConnectionText::Parse(text).account;
    FullDisk full;
    suite::Connection db;
    try {
        db.Open(text);
        FAIL() << "an account opened on a full disk";
    } catch (const suite::DbError& e) {
        EXPECT_TRUE(e.IsDiskFull()) << e.Number();
        EXPECT_EQ(std::string(e.what()), "磁盘已满, 不能打开账套: " + file + ", 请腾出磁盘空间后再打开 (disk I/O error)");
    }
    EXPECT_FALSE(db.IsOpen());
}

TEST(DiskFull, AWriteOnAFullDiskIsSaidAndNothingIsKept) {
    testsupport::TempAccount account;
    suite::Connection& db = account.Db();
    db.ExecuteScript("CREATE TABLE probe (id INTEGER, memo TEXT)");
    db.Execute("INSERT INTO probe (id) VALUES (1)");
    const std::string full = testsupport::FillDisk(db, "probe");
    db.BeginTrans();
    try {
        db.Execute("INSERT INTO probe (id, memo) VALUES (2, ?)", {std::string(64 * 1024, 'x')});
        FAIL() << "a write beyond the disk's room succeeded";
    } catch (const suite::DbError& e) {
        EXPECT_TRUE(e.IsDiskFull());
        EXPECT_FALSE(e.IsBusy());
        EXPECT_EQ(std::string(e.what()), "账套所在磁盘已满, 数据未能写入 (" + full + ")");
        EXPECT_EQ(db.LastError(), e.what());
    }
    db.RollbackTrans();
    EXPECT_EQ(db.Scalar("SELECT count(*) FROM probe")->Int(), 1);
}

TEST(DiskFull, OnlyTheEnginesNumbersSayBusyOrFull) {
    struct Case {
        int number;
        bool busy, full;
    };
    const Case cases[] = {
        {5, true, false},             // busy
        {517, true, false},           // busy, an extended number
        {6, true, false},             // locked
        {13, false, true},            // full
        {-2147467259, false, false},  // the client's lost connection: its number ends in 5 too
        {-2147217900, false, false},  // the client's failed statement
    };
    for (const Case& c : cases) {
        const suite::DbError e(c.number, "x");
        EXPECT_EQ(e.IsBusy(), c.busy) << c.number;
        EXPECT_EQ(e.IsDiskFull(), c.full) << c.number;
    }
}

}  // namespace
