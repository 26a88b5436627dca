// A full disk is said as such on either engine, and no other failure is taken for one or for a
// busy account.
#include <gtest/gtest.h>

#include "support/statement_failures.h"
#include "support/temp_account.h"

namespace {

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
