// The statements the module writes once, as the database server reads them; and the connection
// texts of server accounts. Backend-neutral: the rewriting is plain text.
#include <gtest/gtest.h>

#include "suite/db/database.h"
#include "suite/db/sql_dialect.h"

namespace {

// Texts are compared character by character, spaces included. A removed word leaves the spaces on
// both sides of it: VARCHAR(30) COLLATE NOCASE NOT NULL becomes citext, two spaces, NOT NULL. A
// change that only tidies spacing fails here too.
TEST(ServerDialect, StatementsAreRewrittenWhereTheEnginesDiffer) {
    struct Case {
        const char* embedded;
        const char* server;
        // Counts the values to bind, not the marks in either text. In b = ?2 and c = ?1 and d = ?
        // and e = ?2 the bare mark takes the number after the highest so far, 3, so four marks
        // need three values. For max(a, ?) the server's text holds $1 twice and the count is still
        // 1.
        int parameters;
    };
    // Some server forms are long for a reason. Its greatest skips NULLs, hence the CASE. Its lpad
    // cuts longer texts: 123 at width 2 would give 12, hence the greater of 2 and the length. Its
    // month arithmetic stops at the month's last day where the embedded engine runs over, so the
    // shift starts from the first of the month and the days are added back: 2026-01-31 plus one
    // month is 2026-02-01 plus 30 days, 2026-03-03. Its cast to integer rounds, hence the floor:
    // 2440587.5 must give 2440587.
    const Case cases[] = {
        {"select a from t where b = ? and c = '?'", "select a from t where b = $1 and c = '?'", 1},
        {"select a from t where b = ?2 and c = ?1 and d = ? and e = ?2", "select a from t where b = $2 and c = $1 and d = $3 and e = $2", 3},
        {"CREATE TABLE t (ccode VARCHAR(30) COLLATE NOCASE NOT NULL, d DATETIME, b BOOLEAN)",
         "CREATE TABLE t (ccode citext  NOT NULL, d timestamp(0), b smallint)", 0},
        {"select * from t where ccode = ? COLLATE NOCASE", "select * from t where ccode = $1 ", 1},
        {"select total(iquantity) from t", "select coalesce(sum(iquantity), 0) from t", 0},
        {"select group_concat(distinct ccode, ';') from t", "select string_agg(DISTINCT CAST( ccode AS text),  ';') from t", 0},
        {"select group_concat(id) from t", "select string_agg(CAST(id AS text), ',') from t", 0},
        // Several values: NULL when any is, as on the embedded engine.
        {"select max(a, ?), max(b) from t",
         "select (CASE WHEN (a) IS NULL OR ( $1) IS NULL THEN NULL ELSE greatest(a, $1) END), max(b) from t", 1},
        {"select julianday(?) - julianday(ddate) from t",
         "select (extract(epoch from CAST($1 AS timestamp)) / 86400.0) - (extract(epoch from CAST(ddate AS timestamp)) / 86400.0) from t",
         1},
        {"select 1 from t where dlease < datetime('now')",
         "select 1 from t where dlease < CAST(date_trunc('second', (statement_timestamp() AT TIME ZONE 'UTC')) AS timestamp(0))", 0},
        {"update t set dlease = datetime('now', ?)",
         "update t set dlease = CAST(date_trunc('second', (date_trunc('month', (statement_timestamp() AT TIME ZONE 'UTC')) + "
         "CAST( $1 AS interval) + ((statement_timestamp() AT TIME ZONE 'UTC') - date_trunc('month', (statement_timestamp() AT "
         "TIME ZONE 'UTC'))))) AS timestamp(0))",
         1},
        {"insert or ignore into temp.k select c from t", "insert   into pg_temp.k select c from t ON CONFLICT DO NOTHING", 0},
        {"CREATE UNIQUE INDEX hxsystem.IX_p ON ky_period (a)", "CREATE UNIQUE INDEX IX_p ON hxsystem.ky_period (a)", 0},
        {"select * from (select a from t) order by a", "select * from (select a from t) AS derived_1 order by a", 0},
        {"select * from \"Work Table\" where c like ?", "select * from \"work table\" where c ILIKE $1", 1},
        {"select printf('W%02d-%s%%', i, ?) from n",
         "select ('W' || lpad(CAST( i AS text), greatest(2, length(CAST( i AS text))), '0') || '-' || CAST( $1 AS text) || '%') from n",
         1},
        {"select printf('it''s %d', i) from n", "select ('it''s ' || CAST( i AS text)) from n", 0},
        // Columns declared in capitals keep their spelling in a comment; a select has no column list.
        {"CREATE TABLE hxsystem.t (cInvCode VARCHAR(20), id INTEGER, \"Order\" TEXT, PRIMARY KEY (cInvCode))",
         "CREATE TABLE hxsystem.t (cInvCode VARCHAR(20), id INTEGER, \"order\" TEXT, PRIMARY KEY (cInvCode))"
         ";COMMENT ON COLUMN hxsystem.t.\"cinvcode\" IS 'cInvCode';COMMENT ON COLUMN hxsystem.t.\"order\" IS 'Order'",
         0},
        {"CREATE TEMP TABLE k AS SELECT coalesce(cInvCode, '') AS c FROM t",
         "CREATE TEMP TABLE k AS SELECT coalesce(cInvCode, '') AS c FROM t", 0},
        {"select date('2026-06-14', '-' || (i % 40) || ' days'), date(ddate) from n",
         "select CAST((date_trunc('month', CAST('2026-06-14' AS timestamp)) + CAST( '-' || (i % 40) || ' days' AS interval) + "
         "(CAST('2026-06-14' AS timestamp) - date_trunc('month', CAST('2026-06-14' AS timestamp)))) AS date), date(ddate) from n",
         0},
        // Comments and texts hold no values and no words; type names are rewritten where a table
        // declares its columns and in CAST only.
        {"select a /* ? like */ from t -- ?\n where b = ? and c = '? real'",
         "select a /* ? like */ from t -- ?\n where b = $1 and c = '? real'", 1},
        {"select d as datetime, r real, cast(? as real), cast(? as datetime) from t",
         "select d as datetime, r real, CAST($1  AS double precision), CAST($2  AS timestamp(0)) from t", 2},
        {"CREATE TABLE t (real REAL, d DATETIME DEFAULT (datetime('now')), b BLOB)",
         "CREATE TABLE t (real double precision, d timestamp(0) DEFAULT (CAST(date_trunc('second', "
         "(statement_timestamp() AT TIME ZONE 'UTC')) AS timestamp(0))), b bytea)",
         0},
        {"ALTER TABLE t ADD COLUMN d DATETIME", "ALTER TABLE t ADD COLUMN d timestamp(0)", 0},
        {"select iif(a > ?, 'x', b), iif(c, 1) from t",
         "select (CASE WHEN a > $1 THEN  'x' ELSE  b END), (CASE WHEN c THEN  1 END) from t", 1},
        {"select strftime('%Y-%m', d, 'start of month') from t",
         "select (to_char(date_trunc('month', CAST( d AS timestamp)), 'YYYY') || '-' || "
         "to_char(date_trunc('month', CAST( d AS timestamp)), 'MM')) from t",
         0},
        // The day a date falls on, counted as the embedded engine counts it.
        {"select cast(julianday(d) as integer) % 7 from t",
         "select CAST(floor(extract(epoch from CAST(d AS timestamp)) / 86400.0 + 2440587.5) AS integer) % 7 from t", 0},
    };
    for (const Case& c : cases) {
        suite::ServerStatement s = suite::ToServerSql(c.embedded);
        EXPECT_EQ(s.text, c.server) << c.embedded;
        EXPECT_EQ(s.parameters, c.parameters) << c.embedded;
    }
}

// What the server cannot be given to the same effect is refused, the refusal naming it.
TEST(ServerDialect, WhatHasNoExactFormIsRefusedByName) {
    struct Case {
        const char* embedded;
        // A part of the message, matched as written: the word, function, modifier or format that
        // caused the refusal.
        const char* named;
    };
    // Several of these are close to accepted forms. A difference of two julianday calls passes
    // because the epoch's offset cancels out; alone, or less a plain number, it does not. A
    // strftime format given as a parameter is unknown while the text is rewritten, so it cannot be
    // translated. The rewriting of insert or ignore ends the statement with ON CONFLICT DO
    // NOTHING, which on the server must stand before returning.
    const Case cases[] = {
        {"select typeof(a) from t", "函数 typeof"},
        {"select a from t where b glob ?", "glob"},
        {"select julianday(d) from t", "julianday"},
        {"select julianday(d) - 1 from t", "julianday"},
        {"select date(d, 'localtime') from t", "'localtime'"},
        {"select datetime('now', 'weekday 1')", "'weekday 1'"},
        {"select date(d, '+1.5 months') from t", "'+1.5 months'"},
        {"select strftime('%W', d) from t", "strftime 的格式 %W"},
        {"select strftime(?, d) from t", "strftime 的格式不是文字"},
        {"select printf('%x', i) from t", "printf"},
        {"insert or ignore into t (a) values (?) returning a", "returning"},
        {"insert or replace into t (a) values (?)", "insert or replace"},
        {"PRAGMA page_count", "pragma"},
    };
    for (const Case& c : cases) {
        try {
            // The result is dropped because only the throw matters. Without one the next line
            // records a failure, and the loop goes on to the remaining statements.
            suite::ToServerSql(c.embedded);
            ADD_FAILURE() << "not refused: " << c.embedded;
        } catch (const suite::DbError& e) {
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
        }
    }
}

TEST(ServerDialect, ServerTextsNeverHoldAPassword) {
    // Three places a password can stand: before the @ of a URL, as a key of its own, and among a
    // URL's query parameters. Each has to be refused at parsing, before any ConnectionText exists.
    for (const char* text : {"server=postgresql://u:secret@h/db", "server=host=h password=secret dbname=db",
                             "server=postgresql:///db?host=/s&password=x"})
        EXPECT_THROW(suite::ConnectionText::Parse(text), suite::Error) << text;
    suite::ConnectionText ok = suite::ConnectionText::Parse("server=postgresql://u@h:5433/db;acc=002");
    EXPECT_TRUE(ok.IsServer());
    // A URL is not given back as written: it is taken apart into keys with quoted values, in the
    // order user, dbname, host, port. What follows the semicolon, acc=002, stays outside the
    // server's part.
    EXPECT_EQ(ok.ToString(), "server=user='u' dbname='db' host='h' port='5433';acc=002");
}

}  // namespace
