// Inserts of many lines written together: one after another, inserts of the same table and
// columns become one statement of many rows, their values still bound. The row counts of a
// statement are powers of two, so that a session keeps few statement texts; all of them travel
// together (Connection::ExecuteAll).
#pragma once

#include <vector>

#include "entry/sql_statement.h"

namespace entry {

std::vector<suite::Statement> JoinedInserts(const std::vector<SqlStatement>& inserts);

// Writes the inserts as JoinedInserts joins them; returns the rows written.
long long ExecuteInserts(suite::Connection& conn, const std::vector<SqlStatement>& inserts);

}  // namespace entry
