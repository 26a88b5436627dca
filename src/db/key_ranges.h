// Ranges of a table's key read side by side, each on a connection of its own: how many a table's
// rows are worth, and where each begins.
#pragma once

#include <vector>

namespace db {

// Ranges of fewer rows than this are not worth a reader of their own; more readers than this wait
// for the machine's other work more than they save.
inline constexpr long long kRowsPerRange = 100000;
inline constexpr long long kMostRanges = 2;

// The ranges `rows` rows are worth: 1 below twice kRowsPerRange.
int RangesFor(long long rows);

// The bounds of `ranges` ranges of equal width over the keys [low, high]: range i is
// [bounds[i], bounds[i + 1]), the last bound high + 1. `high` < INT64_MAX, `ranges` at most the
// keys' count.
std::vector<long long> RangeBounds(long long low, long long high, int ranges);

}  // namespace db
