// The one place where the two database engines differ in what a statement says.
//
// The module writes its statements once, in the forms the embedded engine reads (bound `?`
// values, `COLLATE NOCASE` on code columns, `group_concat`, `total`, `julianday`, `insert or
// ignore`, `temp.` tables). On a database server each statement is rewritten on its way out:
//
//   ?, ?NNN                    -> $1, $2, …, $NNN
//   x COLLATE NOCASE (column)  -> citext column (case-insensitive codes, LIKE keeps working)
//   COLLATE NOCASE (elsewhere) -> dropped (the columns compare without regard to case already)
//   LIKE                       -> ILIKE (the embedded engine's LIKE ignores letter case)
//   DATETIME / BOOLEAN / REAL  -> timestamp(0) / smallint / double precision
//   BLOB                       -> bytea
//   total(x)                   -> coalesce(sum(x), 0)
//   group_concat([DISTINCT] x[, s]) -> string_agg([DISTINCT] CAST(x AS text), s or ',')
//   ifnull(a, b)               -> coalesce(a, b)
//   max(a, b, …) / min(a, b, …) -> greatest(…) / least(…)
//   julianday(x)               -> days since the epoch of CAST(x AS timestamp)
//   datetime('now'[, m])       -> the statement's UTC time [+ CAST(m AS interval)], timestamp(0)
//   substr(x, …)               -> substr(CAST(x AS text), …) (dates are dates there)
//   instr(a, b)                -> strpos(a, b)
//   printf('W%02d', x)         -> ('W' || lpad(CAST(x AS text), …, '0')) (%s, %d, %Nd, %0Nd, %%)
//   date(x, m, …)              -> CAST(x AS timestamp) + CAST(m AS interval) …, as a date
//                                 (modifiers of days, months, years: '-3 days', '+1 month')
//   insert or ignore …         -> insert … on conflict do nothing
//   temp.name                  -> pg_temp.name
//   "Name"                     -> "name" (the server folds unquoted names to lower case)
//   CREATE TABLE t (cInvCode …) -> the same, then COMMENT ON COLUMN t.cinvcode IS 'cInvCode' for
//                                 each column declared in capitals, so that the session gives
//                                 the declared names back (a table is therefore made by a script)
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

struct ServerStatement {
    std::string text;   // the statement as the server reads it
    int parameters = 0; // number of $n placeholders
};

// Rewrites one statement (or a script of several) written for the embedded engine.
ServerStatement ToServerSql(const std::string& sql);

// The columns of a table or view, in their order, as rows of one column `name`; the statement
// takes the relation's name as its one bound value and returns no row when there is no such
// relation, so asking never fails (a failed statement would spoil a transaction on the server).
const char* RelationColumnsSql(Dialect dialect);

// What a write transaction runs first to take the account's write lock at once, so that writers
// follow one another. The embedded engine locks the account file by a write that writes nothing
// to `anyTable` of the account database, leaving the attached files free; the server takes a
// lock of the transaction's own (readers go on reading) and needs no table.
std::string WriteLockSql(Dialect dialect, const std::string& anyTable);

}  // namespace suite
