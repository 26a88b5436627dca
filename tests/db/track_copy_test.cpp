// Tracking's copy into the window's table: numbered in plan-line order on either engine, inside
// the caller's transaction when there is one, and a failed copy leaves the connection as it was.
#include <gtest/gtest.h>

#include <string>

#include "db/track_rows.h"
#include "support/plan_builder.h"
#include "support/temp_account.h"

namespace {

using testsupport::PlanBuilder;
using testsupport::PlanLineBuilder;

bool OnFile(const suite::Connection& db) { return db.GetDialect() == suite::Dialect::Embedded; }

// Reads the cache setting of the temporary database, which only the file engine has. On a server
// both readings are empty, so comparing them before and after a copy holds there without testing
// anything.
std::string TemporaryCache(suite::Connection& db) {
    if (!OnFile(db)) return {};
    suite::FileEngineStatements own(db);
    return db.Scalar("PRAGMA temp.cache_size")->Text();
}

// Counts the rows of one temporary table of this connection. A table that does not exist raises
// DbError, which the rollback test relies on to show that it is gone.
long long Tables(suite::Connection& db, const std::string& table) {
    return db.Scalar("select count(*) from (select 1 from temp.\"" + table + "\") t")->Int();
}

// Lines stored out of their key's order: the numbers follow the keys, not the order of storing.
void StoreLines(suite::Connection& db) {
    // Storing order is 2207, 2203, 2205, with plan 2 before plan 1, so numbering by storing order
    // or by plan would not give the expected 2203, 2205, 2207.
    PlanBuilder(db).Id(2).Code("JH-2026-0002").Department("0102")
        .Line(PlanLineBuilder(2207, "0101001").Quantity("1250.5").Approved("1250.5"))
        .Line(PlanLineBuilder(2203, "0101002").Quantity("40").Approved("40"))
        .Insert();
    PlanBuilder(db).Id(1).Code("JH-2026-0001").Department("0101")
        .Line(PlanLineBuilder(2205, "0101001").Quantity("12").Approved("12"))
        .Insert();
}

TEST(TrackCopy, RowsAreNumberedInPlanLineOrder) {
    testsupport::TempAccount account(true);
    suite::Connection& db = account.Db();
    StoreLines(db);
    // Both passes copy into the same table name on one connection, so the second copy has to
    // replace the rows of the first, not add to them.
    for (const std::string condition : {"", "cdepcode = '0102'"}) {
        const std::string source = db::CopyTrackRows(db, "QV_Tempcopy", condition);
        suite::Recordset rows = db.Query("select ssautoid, sautoid, autoid, ccode from " + source + " order by sautoid");
        std::string seen;
        for (; !rows.Eof(); rows.MoveNext())
            seen += rows.Text("ssautoid") + "/" + rows.Text("sautoid") + " " + rows.Text("autoid") + " " +
                    rows.Text("ccode") + "; ";
        EXPECT_EQ(seen, condition.empty() ? "1/1 2203 JH-2026-0002; 2/2 2205 JH-2026-0001; 3/3 2207 JH-2026-0002; "
                                          : "1/1 2203 JH-2026-0002; 2/2 2207 JH-2026-0002; ")
            << condition;
    }
}

TEST(TrackCopy, TheCallersTransactionHoldsTheCopy) {
    testsupport::TempAccount account(true);
    suite::Connection& db = account.Db();
    StoreLines(db);
    // The transaction is begun before the copy, so the table is created inside it and the rollback
    // below must take the table away too.
    db.BeginTrans();
    db::CopyTrackRows(db, "QV_Tempheld", "");
    ASSERT_TRUE(db.InTransaction()) << "the copy ends no transaction it did not begin";
    EXPECT_EQ(Tables(db, "QV_Tempheld"), 3);
    db.RollbackTrans();
    EXPECT_THROW(Tables(db, "QV_Tempheld"), suite::DbError) << "the table went with the transaction";
}

TEST(TrackCopy, AFailedCopyLeavesTheConnectionAsItWas) {
    testsupport::TempAccount account(true);
    suite::Connection& db = account.Db();
    StoreLines(db);
    const std::string cache = TemporaryCache(db);
    // The unknown column makes the copy fail in its query. No transaction was open before, so one
    // the copy began itself must be ended by the time the error arrives here.
    EXPECT_THROW(db::CopyTrackRows(db, "QV_Tempfailed", "cnosuchcolumn = 'x'"), suite::DbError);
    EXPECT_FALSE(db.InTransaction());
    EXPECT_EQ(TemporaryCache(db), cache);
    // The next copy runs as the first would have.
    EXPECT_NO_THROW(db::CopyTrackRows(db, "QV_Tempfailed", ""));
    // All three stored lines are there under the name the failed copy used, so nothing left from
    // that attempt gets in the way.
    EXPECT_EQ(Tables(db, "QV_Tempfailed"), 3);
    EXPECT_EQ(TemporaryCache(db), cache) << "the usual cache is back after the copy";
}

}  // namespace
