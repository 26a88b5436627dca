// The one place where the two database engines differ in what a statement says.
//
// The module writes its statements once, in the forms the embedded engine reads (bound `?`
// values, `COLLATE NOCASE` on code columns, `group_concat`, `total`, `julianday`, `insert or
// ignore`, `temp.` tables). On a database server each statement is rewritten on its way out:
//
//   ?, ?NNN                    -> $1, $2, …, $NNN (not inside texts or comments)
//   x COLLATE NOCASE (column)  -> citext column (case-insensitive codes, LIKE keeps working)
//   COLLATE NOCASE (elsewhere) -> dropped (the columns compare without regard to case already)
//   LIKE                       -> ILIKE (the embedded engine's LIKE ignores letter case)
//   DATETIME / BOOLEAN / REAL  -> timestamp(0) / smallint / double precision, where a table declares
//   BLOB                       -> bytea                       its columns and in CAST; elsewhere
//                                                             these words are names (`as datetime`)
//   total(x)                   -> coalesce(sum(x), 0)
//   group_concat([DISTINCT] x[, s]) -> string_agg([DISTINCT] CAST(x AS text), s or ',')
//   ifnull(a, b)               -> coalesce(a, b)
//   iif(c, a[, b])             -> CASE WHEN c THEN a [ELSE b] END
//   max(a, b, …) / min(a, b, …) -> greatest(…) / least(…), NULL when any value is
//   julianday(a) - julianday(b) -> the days between, from the seconds since the epoch
//   CAST(julianday(d) AS integer) -> the same day number; a real cut to an integer as the embedded
//                                 engine cuts it (the server would round)
//   date(x, m, …), datetime(x, m, …), strftime(f, x, m, …)
//                              -> x ('now': the statement's time in UTC) moved by each modifier:
//                                 '±N days|hours|minutes|seconds|months|years', 'start of
//                                 day|month|year'; months and years run over into the next month as
//                                 on the embedded engine; datetime cuts off the seconds' fraction;
//                                 strftime's %Y %m %d %H %M %S %j %w %s and %% by to_char
//   substr(x, …)               -> substr(CAST(x AS text), …) (dates are dates there)
//   instr(a, b)                -> strpos(a, b)
//   printf('W%02d', x)         -> ('W' || lpad(CAST(x AS text), …, '0')) (%s, %d, %Nd, %0Nd, %%)
//   insert or ignore …         -> insert … on conflict do nothing
//   temp.name                  -> pg_temp.name
//   "Name"                     -> "name" (the server folds unquoted names to lower case)
//   CREATE TABLE t (cInvCode …) -> the same, then COMMENT ON COLUMN t.cinvcode IS 'cInvCode' for
//                                 each column declared in capitals, so that the session gives
//                                 the declared names back (a table is therefore made by a script)
//
// What has no exact form there is refused, never sent changed in meaning: the embedded engine's
// other functions (typeof, glob, char, unixepoch, json…, pragma_…), other date modifiers
// ('localtime', 'weekday N'), other strftime and printf formats, julianday outside a difference,
// insert or ignore … returning, insert or replace, PRAGMA and ATTACH. The refusal is a DbError
// naming the construct. A function the embedded engine does not have is the server's own and
// passes unchanged (statements written for the server: its catalogue, its locks).
//
// Catalogue reads and the write lock differ altogether and are chosen by dialect
// (RelationColumnsSql, WriteLockSql).
//
// Row versions, keys given on insert and the schemas of the attached databases are made by
// PrepareServerDatabase (pg_schema.h) instead.
#pragma once

#include <string>

namespace suite {

enum class Dialect { Embedded, Server };

// What the module does differently on the two engines, asked by name rather than by engine.
struct DialectCapabilities {
    // Connections of their own may read a file account in threads of their own while the caller
    // goes on (aside_read.h); a server reads in parallel by itself.
    bool readsAside;
    // Grouping and ordering some hundred thousand rows is quick. The embedded engine sorts them on
    // their text: the module groups and orders such sets itself there.
    bool sortsLargeSets;
    // Statistics of temporary tables are kept up to date by the engine; otherwise a temporary
    // table is analysed once filled, or the joins to it are planned as if it held a few rows.
    bool keepsTemporaryStatistics;
    // The account's databases are schemas, its keys given on insert and its row versions come from
    // functions of the server (server_schema.h); on the embedded engine they are attached files,
    // the tables' own keys and triggers written as statements.
    bool serverObjects;
    // Code columns ignore letter case by folding every value they compare or hash (the server's
    // citext): many rows are grouped on a code's plain text first and folded once per group.
    bool foldsCodesPerValue;
};

const DialectCapabilities& CapabilitiesOf(Dialect dialect);

struct ServerStatement {
    std::string text;   // the statement as the server reads it
    int parameters = 0; // number of $n placeholders
};

// Rewrites one statement (or a script of several) written for the embedded engine; throws DbError
// naming what it cannot rewrite exactly.
ServerStatement ToServerSql(const std::string& sql);

// The columns of a table or view, in their order, as rows of one column `name`; the statement
// takes the relation's name as its one bound value and returns no row when there is no such
// relation, so asking never fails (a failed statement would spoil a transaction on the server).
const char* RelationColumnsSql(Dialect dialect);

// What a write transaction runs first to take the account's write lock at once, so that writers
// follow one another. The embedded engine locks the account file by a write that writes nothing
// to `anyTable` of the account database, leaving the attached files free; the server takes a
// lock of the transaction's own (readers go on reading) and needs no table, `shared` by the
// transactions that lock their own keys besides.
std::string WriteLockSql(Dialect dialect, const std::string& anyTable, bool shared = false);

// A server transaction's lock of one key (Connection::LockKeys): the key's number, the same in
// every process, and the statement that takes it with the number as its one value.
long long KeyLockNumber(const std::string& key);
const char* KeyLockSql();

}  // namespace suite
