// What a subtotal row of the balance list holds in each column, as the list query's subtotal
// select gives it: nothing, the item's code, the earliest date, a sum, zero, the largest number,
// the largest text, or the largest code (compared without regard to letter case).
#pragma once

#include <string>
#include <vector>

namespace balance {

enum class SubtotalRole { None, Code, Earliest, Sum, Zero, MaxNumber, MaxText, MaxCode };

// The role of a list column by its key (any letter case).
SubtotalRole SubtotalRoleOf(const std::string& key);
// The keys of the columns a subtotal row sums.
std::vector<std::string> SummedColumns();

}  // namespace balance
