// The statements the module writes once, as the database server reads them; and the connection
// texts of server accounts. Backend-neutral: the rewriting is plain text.
#include <gtest/gtest.h>

#include "suite/database.h"
#include "suite/sql_dialect.h"

namespace {

TEST(ServerDialect, StatementsAreRewrittenWhereTheEnginesDiffer) {
    struct Case {
        const char* embedded;
        const char* server;
        int parameters;
    };
    const Case cases[] = {
        {"select a from t where b = ? and c = '?'", "select a from t where b = $1 and c = '?'", 1},
        {"select a from t where b = ?2 and c = ?1 and d = ? and e = ?2", "select a from t where b = $2 and c = $1 and d = $3 and e = $2", 3},
        {"CREATE TABLE t (ccode VARCHAR(30) COLLATE NOCASE NOT NULL, d DATETIME, b BOOLEAN)",
         "CREATE TABLE t (ccode citext  NOT NULL, d timestamp(0), b smallint)", 0},
        {"select * from t where ccode = ? COLLATE NOCASE", "select * from t where ccode = $1 ", 1},
        {"select total(iquantity) from t", "select coalesce(sum(iquantity), 0) from t", 0},
        {"select group_concat(distinct ccode, ';') from t", "select string_agg(DISTINCT CAST( ccode AS text),  ';') from t", 0},
        {"select group_concat(id) from t", "select string_agg(CAST(id AS text), ',') from t", 0},
        {"select max(a, ?), max(b) from t", "select greatest(a, $1), max(b) from t", 1},
        {"select julianday(?) - julianday(ddate) from t",
         "select (extract(epoch from CAST($1 AS timestamp)) / 86400.0) - (extract(epoch from CAST(ddate AS timestamp)) / 86400.0) from t",
         1},
        {"select 1 from t where dlease < datetime('now')",
         "select 1 from t where dlease < CAST((statement_timestamp() AT TIME ZONE 'UTC') AS timestamp(0))", 0},
        {"update t set dlease = datetime('now', ?)",
         "update t set dlease = CAST(((statement_timestamp() AT TIME ZONE 'UTC') + CAST( $1 AS interval)) AS timestamp(0))", 1},
        {"insert or ignore into temp.k select c from t", "insert   into pg_temp.k select c from t ON CONFLICT DO NOTHING", 0},
        {"CREATE UNIQUE INDEX hxsystem.IX_p ON ky_period (a)", "CREATE UNIQUE INDEX IX_p ON hxsystem.ky_period (a)", 0},
        {"select * from (select a from t) order by a", "select * from (select a from t) AS derived_1 order by a", 0},
        {"select * from \"Work Table\" where c like ?", "select * from \"work table\" where c ILIKE $1", 1},
        {"select printf('W%02d-%s%%', i, ?) from n",
         "select ('W' || lpad(CAST( i AS text), greatest(2, length(CAST( i AS text))), '0') || '-' || CAST( $1 AS text) || '%') from n",
         1},
        {"select printf('it''s %d', i), printf('%x', i) from n",
         "select ('it''s ' || CAST( i AS text)), printf('%x', i) from n", 0},
        // Columns declared in capitals keep their spelling in a comment; a select has no column list.
        {"CREATE TABLE hxsystem.t (cInvCode VARCHAR(20), id INTEGER, \"Order\" TEXT, PRIMARY KEY (cInvCode))",
         "CREATE TABLE hxsystem.t (cInvCode VARCHAR(20), id INTEGER, \"order\" TEXT, PRIMARY KEY (cInvCode))"
         ";COMMENT ON COLUMN hxsystem.t.\"cinvcode\" IS 'cInvCode';COMMENT ON COLUMN hxsystem.t.\"order\" IS 'Order'",
         0},
        {"CREATE TEMP TABLE k AS SELECT coalesce(cInvCode, '') AS c FROM t",
         "CREATE TEMP TABLE k AS SELECT coalesce(cInvCode, '') AS c FROM t", 0},
        {"select date('2026-06-14', '-' || (i % 40) || ' days'), date(ddate) from n",
         "select CAST((CAST('2026-06-14' AS timestamp) + CAST( '-' || (i % 40) || ' days' AS interval)) AS date), date(ddate) from n",
         0},
    };
    for (const Case& c : cases) {
        suite::ServerStatement s = suite::ToServerSql(c.embedded);
        EXPECT_EQ(s.text, c.server) << c.embedded;
        EXPECT_EQ(s.parameters, c.parameters) << c.embedded;
    }
}

TEST(ServerDialect, ServerTextsNeverHoldAPassword) {
    for (const char* text : {"server=postgresql://u:secret@h/db", "server=host=h password=secret dbname=db",
                             "server=postgresql:///db?host=/s&password=x"})
        EXPECT_THROW(suite::ConnectionText::Parse(text), suite::Error) << text;
    suite::ConnectionText ok = suite::ConnectionText::Parse("server=postgresql://u@h:5433/db;acc=002");
    EXPECT_TRUE(ok.IsServer());
    EXPECT_EQ(ok.ToString(), "server=user='u' dbname='db' host='h' port='5433';acc=002");
}

}  // namespace
