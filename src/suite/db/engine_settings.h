// Settings of an engine that a step of the module needs, named by what they are for. Each is set
// on the engine it is for and is nothing on the other, so that a caller names the need and knows no
// engine; only these functions run the engines' own settings.
#pragma once

#include <functional>
#include <string>

#include "suite/db/database.h"

namespace suite {

// The embedded engine's connection gives the pages its cache holds back to the heap.
void ReturnCachedPages(Connection& conn);

// Runs `step` with the embedded engine's cache of temporary tables as large as the account file's
// (2 MB unless told: a large copy's steps and rows would go out to temporary files and back); the
// usual size is set back after it, which gives the cache's pages back.
void WithTemporaryCacheOfAccountSize(Connection& conn, const std::function<void()>& step);

// A server compiles no statement of the rest of the transaction (JIT): compiling a statement of
// many joins took seconds where running it takes a fraction of one. Outside a transaction, the
// server's setting would not hold.
void NoCompilingInTransaction(Connection& conn);

// For the rest of the transaction a server sums and sorts large sets in memory (its default
// working memory spills them to disk), reorders joins of up to 16 tables and views (a view of many
// joins was joined whole before the few rows kept were chosen) and compiles nothing.
void LargeJoinsInTransaction(Connection& conn);

// Runs `step` with a server's merge joins off: a statement whose rows it guesses badly sorts wide
// rows to merge them where hashing would do.
void WithoutMergeJoins(Connection& conn, const std::function<void()>& step);

// A server gathers the statistics of `column` of the temporary table `table` (a name of the
// module's own): without them it guesses a freshly filled table's joins many times too large.
void GatherColumnStatistics(Connection& conn, const std::string& table, const std::string& column);

}  // namespace suite
