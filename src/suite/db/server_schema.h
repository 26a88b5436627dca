// What an account on a database server needs beside the tables the schema scripts create.
#pragma once

#include <string>

#include "suite/db/database.h"

namespace suite {

// True when the server database behind `conn` holds an account already (its hxsystem schema).
bool ServerHoldsAccount(Connection& conn);

// Before the schema scripts: the schemas of the attached databases (hxsystem, q9workflow,
// hxmeta_<acc>), the case-insensitive text type for codes, the one row-version sequence and the
// trigger functions behind row versions and keys given on insert.
void PrepareServerDatabase(Connection& conn);

// The trigger function behind keys given on insert, as this program has it (an older account's
// is replaced on upgrade).
void ReplaceServerKeyFunction(Connection& conn);

// After the schema scripts: a key column that is a table's whole integer primary key is given
// the largest key plus one when an insert leaves it empty, as the embedded engine does.
void AttachServerKeyTriggers(Connection& conn);

// The row version `column` of `table` is taken from the one sequence on every insert and on every
// update that does not set it itself.
void AttachServerRowVersionTrigger(Connection& conn, const std::string& table, const std::string& column);

// Until the end of the transaction, rows written keep the row versions they are given.
void KeepServerRowVersions(Connection& conn);

// Sets the row-version sequence past `version` (an account copied with its row versions).
void SetServerRowVersion(Connection& conn, long long version);

}  // namespace suite
