// The embedded engine's date, time and value functions give the same values on either engine: in
// the server runs each statement below reaches the server rewritten.
#include <gtest/gtest.h>

#include "support/temp_account.h"

namespace {

TEST(DialectValues, TheSameOnBothEngines) {
    struct Case {
        const char* statement;
        const char* value;
        suite::Params params;
    };
    const Case cases[] = {
        // Months and years keep the day, which runs over into the next month.
        {"select date('2024-01-31', '+1 month')", "2024-03-02", {}},
        {"select date('2024-02-29', '+1 year')", "2025-03-01", {}},
        {"select date('2024-03-31', '-1 month')", "2024-03-02", {}},
        {"select datetime('2024-01-31 23:30:00', '+1 month', '+45 minutes')", "2024-03-03 00:15:00", {}},
        {"select date('2024-05-17', 'start of month')", "2024-05-01", {}},
        {"select date('2024-05-17 13:45:00', 'start of year', '+2 days')", "2024-01-03", {}},
        {"select date('2024-05-17', ? || ' days')", "2024-05-14", {std::string("-3")}},
        // Seconds are cut off, never rounded up.
        {"select datetime('2024-05-17 13:45:59.9')", "2024-05-17 13:45:59", {}},
        {"select strftime('%Y/%m/%d %H:%M:%S %j %w', '2024-03-07 07:08:09')", "2024/03/07 07:08:09 067 4", {}},
        {"select strftime('%s', '2024-01-01 00:00:00')", "1704067200", {}},
        {"select coalesce(strftime('%Y', null), 'none')", "none", {}},
        {"select cast(julianday('2024-03-05') as integer) % 7", "0", {}},
        {"select cast(julianday('2024-03-05 18:00:00') - julianday('2024-03-01') as integer)", "4", {}},
        {"select iif(1 > 2, 'a', 'b')", "b", {}},
        {"select coalesce(max(3, null), -1)", "-1", {}},
        {"select min(3, 5, 4)", "3", {}},
        {"select printf('W%03d', 7)", "W007", {}},
        {"select 1 /* ? */ + ?", "4", {3LL}},
    };
    testsupport::TempAccount account;
    for (const Case& c : cases) {
        std::optional<suite::FieldValue> value = account.Db().Scalar(c.statement, c.params);
        ASSERT_TRUE(value) << c.statement;
        EXPECT_EQ(value->Text(), c.value) << c.statement;
    }
}

// A statement only the embedded engine understands fails on a file account too, as the server run
// would refuse it, unless a branch for file accounts says it is the engine's own.
TEST(DialectValues, WhatOnlyTheEmbeddedEngineUnderstandsFailsOnBoth) {
    testsupport::TempAccount account;
    suite::Connection& db = account.Db();
    const bool server = db.GetDialect() == suite::Dialect::Server;
    if (!server && !suite::ChecksServerDialect()) GTEST_SKIP() << "PLENMOR_CHECK_SERVER_DIALECT=1 is not set";
    const std::pair<const char*, const char*> scripts[] = {
        {"select typeof(1)", "typeof"}, {"create temp table k as select strftime('%W', '2024-01-01') as w", "%W"}};
    for (const auto& [sql, named] : scripts) {
        try {
            db.ExecuteScript(sql);
            ADD_FAILURE() << "ran: " << sql;
        } catch (const suite::DbError& e) {
            EXPECT_NE(std::string(e.what()).find(named), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(db.Scalar("select typeof(?)", {1LL}), suite::DbError);
    EXPECT_NE(db.LastError().find("typeof"), std::string::npos) << db.LastError();
    if (server) return;
    suite::FileEngineStatements own(db);
    EXPECT_EQ(db.Scalar("select typeof(?)", {1LL})->Text(), "integer");
}

}  // namespace
