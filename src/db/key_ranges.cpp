/*
 * Clamps a row count into a number of key ranges, at least one, and cuts a key interval into that
 * many half-open pieces.
 */
#include "db/key_ranges.h"

#include <algorithm>

namespace db {

int RangesFor(long long rows) { return static_cast<int>(std::max(1LL, std::min(rows / kRowsPerRange, kMostRanges))); }

std::vector<long long> RangeBounds(long long low, long long high, int ranges) {
    const long long span = high - low + 1;
    std::vector<long long> bounds;
    // Keys 1 to 10 in 3 ranges give 1, 4, 7 and the closing 11; the product is taken in 128 bits
    // so a wide span cannot overflow.
    for (int i = 0; i < ranges; ++i)
        bounds.push_back(low + static_cast<long long>(static_cast<__int128>(span) * i / ranges));
    bounds.push_back(high + 1);
    return bounds;
}

}  // namespace db
