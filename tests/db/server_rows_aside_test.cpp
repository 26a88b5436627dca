// A server account's reads aside: taken only while the server has sessions to spare, and the
// values they read reach the caller's statement exactly as the server wrote them.
#include <gtest/gtest.h>

#include "db/server_rows_aside.h"
#include "support/temp_account.h"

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

}  // namespace
