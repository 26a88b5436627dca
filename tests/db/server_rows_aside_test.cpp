// A server account's reads aside: taken only while the server has sessions to spare, and the
// values they read reach the caller's statement exactly as the server wrote them.
#include <gtest/gtest.h>

#include "db/server_rows_aside.h"
#include "support/temp_account.h"

#include <string>

namespace {

class ServerRowsAsideTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (Db().GetDialect() != suite::Dialect::Server) GTEST_SKIP() << "a file account has no server sessions";
    }
    suite::Connection& Db() { return account.Db(); }

    testsupport::TempAccount account;
};

TEST_F(ServerRowsAsideTest, ReadsGoAsideOnlyOutsideATransactionAndWhileTheServerIsLessThanHalfBusy) {
    struct Case {
        bool callerTransaction;
        int sessions;
        bool aside;
    };
    for (const Case& c : {Case{false, 1, true}, Case{true, 1, false}, Case{false, 100000, false}})
        EXPECT_EQ(suite::CanReadAsideOnServer(Db(), c.callerTransaction, c.sessions), c.aside)
            << c.callerTransaction << " " << c.sessions;
}

TEST_F(ServerRowsAsideTest, TheValuesReachTheStatementAsTheServerWroteThem) {
    Db().ExecuteScript(
        "CREATE TABLE probe (k INTEGER, code VARCHAR(40), amount NUMERIC);"
        "INSERT INTO probe VALUES (1, 'a\"b\\\\c,{d}', 12.500), (2, '', NULL), (3, NULL, -0.001),"
        " (4, 'NULL', 1e20), (5, '圆钢 Φ20', 0)");
    db::ServerRowsAside aside(Db(), "select k, code, amount from probe",
                              {{"k", "integer"}, {"code", "text"}, {"amount", "numeric"}});
    const std::string sql = "select k, code, cast(amount as text) amount from " + aside.Source() + " s order by k";
    auto back = Db().Query(sql, aside.Values());
    auto stored = Db().Query("select k, code, cast(amount as text) amount from probe order by k");
    int rows = 0;
    for (; !stored.Eof(); stored.MoveNext(), back.MoveNext(), ++rows) {
        ASSERT_FALSE(back.Eof());
        for (const char* column : {"k", "code", "amount"}) {
            EXPECT_EQ(back.Field(column).IsNull(), stored.Field(column).IsNull()) << rows << " " << column;
            EXPECT_EQ(back.Text(column), stored.Text(column)) << rows << " " << column;
        }
    }
    EXPECT_EQ(rows, 5);
    EXPECT_TRUE(back.Eof());
}

// Sums per key of a table's rows whose place lies in [?, ?), read in ranges of its pages.
constexpr const char* kRangedSums =
    "select lower(cast(code as text)) fold, sum(amount) amount, sum(received) received from stock_moves"
    " where ctid >= cast(? as tid) and ctid < cast(? as tid) %s group by lower(cast(code as text))";

class RangedRowsAsideTest : public ServerRowsAsideTest {
protected:
    void SetUp() override {
        ServerRowsAsideTest::SetUp();
        if (IsSkipped()) return;
        // 900 moves on some twenty pages, written in order: the moves that matter at the start,
        // the middle and the end, between others' moves.
        Db().ExecuteScript(
            "CREATE TABLE stock_moves (n INTEGER, code VARCHAR(40), amount NUMERIC, received NUMERIC, note TEXT);"
            "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 900)"
            " INSERT INTO stock_moves SELECT n, CASE WHEN v.k IS NULL THEN '0401' || (n % 37) ELSE v.code END,"
            " CASE WHEN v.k IS NULL THEN n % 5 ELSE v.amount END, v.received, repeat('x', 120)"
            " FROM s LEFT JOIN (VALUES (3, 'AL-6061-T6', 1.5, 2), (880, 'al-6061-t6', 2.250, NULL),"
            "   (10, '圆钢 Φ20', 1.25, NULL), (700, '圆钢 φ20', -3.5, NULL), (899, 'LATE-01', 0.001, NULL),"
            "   (5, NULL, 7, NULL), (890, NULL, 7, NULL), (450, '04015', NULL, NULL)) v(k, code, amount, received)"
            " ON v.k = s.n ORDER BY n;"
            "ANALYZE stock_moves");
        pages_ = Db().Scalar("select pg_relation_size('stock_moves') / 8192")->Int();
    }

    static std::string Ranged(const std::string& more = "") {
        std::string sql = kRangedSums;
        return sql.replace(sql.find("%s"), 2, more);
    }

    // Every key with its sums of `source`, in the keys' order.
    std::string Shown(const std::string& source, const suite::Params& values) {
        std::string out;
        auto rows = Db().Query("select fold, cast(amount as text) amount, cast(received as text) received from " +
                                   source + " s order by fold nulls first",
                               values);
        for (; !rows.Eof(); rows.MoveNext())
            for (const char* column : {"fold", "amount", "received"})
                out += (rows.Field(column).IsNull() ? std::string("NULL") : rows.Text(column)) + "|";
        return out;
    }
    // As `aside` hands them to a statement.
    std::string Shown(db::ServerRowsAside& aside) { return Shown(aside.Source(), aside.Values()); }
    // The same sums in one pass of the server.
    std::string OnePass() { return Shown("(" + Ranged() + ")", {"(0,0)", "(4294967295,0)"}); }

    const std::vector<db::ServerRowsAside::Column> columns_{
        {"fold", "text"}, {"amount", "numeric"}, {"received", "numeric"}};
    long long pages_ = 0;
};

// Fractions of different scales, an item met again spelled otherwise in a later range, one whose
// sum crosses zero, one met only in the last range, rows of no item in several, a NULL amount.
TEST_F(RangedRowsAsideTest, TheRangesSumsAreWhatOnePassGives) {
    ASSERT_GE(pages_, 6);
    const std::string expected = OnePass();
    EXPECT_NE(expected.find("al-6061-t6|3.750|2|"), std::string::npos) << expected;
    EXPECT_NE(expected.find("圆钢 φ20|-2.25|NULL|"), std::string::npos) << expected;
    EXPECT_NE(expected.find("late-01|0.001|NULL|"), std::string::npos) << expected;
    for (int ranges : {2, 3, 5}) {
        db::ServerRowsAside aside(Db(), Ranged(), columns_, {"stock_moves", ranges});
        EXPECT_EQ(aside.RangeCount(), static_cast<std::size_t>(ranges));
        EXPECT_EQ(Shown(aside), expected) << ranges << " ranges";
    }
    // A table of too few rows to be worth ranges is read in one.
    db::ServerRowsAside one(Db(), Ranged(), columns_, {"stock_moves"});
    EXPECT_EQ(one.RangeCount(), 1u);
    EXPECT_EQ(Shown(one), expected);
}

// The ranges split the table's size as the catalogue last knew it: moves written since lie past its
// last range's start and are read there.
TEST_F(RangedRowsAsideTest, RowsWrittenSinceTheLastAnalysisCountInTheLastRange) {
    Db().ExecuteScript(
        "WITH RECURSIVE s(n) AS (SELECT 901 UNION ALL SELECT n + 1 FROM s WHERE n < 1500)"
        " INSERT INTO stock_moves SELECT n, CASE WHEN n = 1499 THEN 'AFTER-01' ELSE 'Al-6061-T6' END, 0.5, NULL,"
        " repeat('x', 120) FROM s");
    const std::string expected = OnePass();
    EXPECT_NE(expected.find("after-01|0.5|NULL|"), std::string::npos) << expected;
    EXPECT_LT(Db().Scalar("select relpages from pg_class where relname = 'stock_moves'")->Int() + 3,
              Db().Scalar("select pg_relation_size('stock_moves') / 8192")->Int());
    EXPECT_NE(expected.find("al-6061-t6|303.250|2|"), std::string::npos) << expected;
    db::ServerRowsAside aside(Db(), Ranged(), columns_, {"stock_moves", 2});
    EXPECT_EQ(Shown(aside), expected);
}

// The server's NaN is no number the ranges' sums can be added with: one pass gives it.
TEST_F(RangedRowsAsideTest, ASumThatIsNoPlainDecimalIsReadInOnePass) {
    Db().ExecuteScript("INSERT INTO stock_moves VALUES (901, 'al-6061-t6', 'NaN', 1, 'x')");
    const std::string expected = OnePass();
    EXPECT_NE(expected.find("al-6061-t6|NaN|3|"), std::string::npos) << expected;
    db::ServerRowsAside aside(Db(), Ranged(), columns_, {"stock_moves", 2});
    EXPECT_EQ(Shown(aside), expected);
}

// Each key once, in the order its first range met it: the later ranges' new keys after the others.
TEST_F(RangedRowsAsideTest, EachKeyComesOnceInTheOrderFirstMet) {
    db::ServerRowsAside aside(Db(), "select * from (" + Ranged() + ") r order by fold = 'late-01', fold", columns_,
                              {"stock_moves", 2});
    auto rows = Db().Query("select count(*) keys, count(distinct fold) folds,"
                           " max(case when fold = 'late-01' then n end) late from (select fold, row_number() over () n from " +
                               aside.Source() + " s) k",
                           aside.Values());
    EXPECT_EQ(rows.Field("keys").Int(), rows.Field("folds").Int() + 1); // the NULL key once
    EXPECT_EQ(rows.Field("late").Int(), rows.Field("keys").Int());
}

// A range that fails on its own session makes the whole read again on the caller's, in one pass:
// a range read there would see another instant of the account than the others. The caller's
// transaction holds its session (and takes no lock the reads aside would wait for), so only the
// sessions aside fail.
TEST_F(RangedRowsAsideTest, ARangeFailingAsideHasTheWholeReadInOnePassOnTheCallersConnection) {
    const std::string expected = OnePass();
    Db().ExecuteScript(
        "CREATE FUNCTION fails_aside(station INTEGER) RETURNS BOOLEAN LANGUAGE plpgsql VOLATILE AS $$"
        " BEGIN IF pg_backend_pid() <> station THEN RAISE EXCEPTION 'not the station'; END IF; RETURN true; END $$");
    Db().BeginTrans(suite::TransactionLocks::Keys);
    const long long station = Db().Scalar("select pg_backend_pid()")->Int();
    const std::string later = "(" + std::to_string(pages_ / 2 + 1) + ",0)";
    db::ServerRowsAside aside(Db(), Ranged("and (ctid < cast('" + later + "' as tid) or fails_aside(" +
                                           std::to_string(station) + "))"),
                              columns_, {"stock_moves", 3});
    EXPECT_EQ(Shown(aside), expected);
    Db().RollbackTrans();
}

}  // namespace
