// A commit whose pages are copied into the account's file aside: the rows are committed at once,
// the copy is done when the returned future is, and later commits copy their pages as before. A
// commit inside an outer transaction ends nothing.
#include <gtest/gtest.h>

#include "support/temp_account.h"

namespace {

class CommitCopyingAsideTest : public ::testing::Test {
protected:
    CommitCopyingAsideTest() { Db().ExecuteScript("CREATE TABLE copy_probe (id INTEGER, filler TEXT)"); }
    suite::Connection& Db() { return account.Db(); }

    // Frames in the log and frames of it already in the account's file.
    std::pair<long long, long long> LogFrames() {
        suite::FileEngineStatements log(Db());
        suite::Recordset rs = Db().Query("PRAGMA wal_checkpoint(PASSIVE)");
        return {rs.Field(1).Int(), rs.Field(2).Int()};
    }
    void WriteRows(int count) {
        Db().Execute("WITH RECURSIVE n(v) AS (SELECT 1 UNION ALL SELECT v + 1 FROM n WHERE v < ?)"
                     " INSERT INTO copy_probe (id, filler) SELECT v, ? FROM n",
                     {static_cast<long long>(count), std::string(2000, 'x')});
    }

    testsupport::TempAccount account;
};

TEST_F(CommitCopyingAsideTest, TheRowsAreCommittedAndTheirPagesReachTheFileAside) {
    if (Db().GetDialect() == suite::Dialect::Server) GTEST_SKIP() << "the server keeps its own log";
    Db().BeginTrans();
    WriteRows(3000);
    std::future<void> copying = Db().CommitTransCopyingAside();
    EXPECT_FALSE(Db().InTransaction());
    auto other = suite::OpenConnection(account.ConnectionText());
    EXPECT_EQ(other->Scalar("SELECT count(*) FROM copy_probe")->Int(), 3000);
    ASSERT_TRUE(copying.valid());
    copying.wait();
    const auto [log, copied] = LogFrames();
    EXPECT_GT(log, 1000);
    EXPECT_EQ(copied, log);
    suite::FileEngineStatements settings(Db());
    EXPECT_EQ(Db().Scalar("PRAGMA wal_autocheckpoint")->Int(), 1000) << "later commits copy their pages";
}

TEST_F(CommitCopyingAsideTest, InsideAnOuterTransactionItEndsOnlyTheInnerOne) {
    Db().BeginTrans();
    Db().BeginTrans();
    WriteRows(10);
    std::future<void> copying = Db().CommitTransCopyingAside();
    EXPECT_FALSE(copying.valid());
    EXPECT_TRUE(Db().InTransaction());
    Db().RollbackTrans();
    EXPECT_EQ(Db().Scalar("SELECT count(*) FROM copy_probe")->Int(), 0);
}

}  // namespace
