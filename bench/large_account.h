// A large account for the benchmarks: the demo company with many plans, plan lines and quotas.
#pragma once

#include <string>

namespace bench {

struct AccountSize {
    int plans = 20000;
    int linesPerPlan = 10;
    int quotaMonths = 12;
};

// Creates the demo account in `folder` (when it is not there yet) and fills it to `size`.
void MakeLargeAccount(const std::string& folder, const AccountSize& size);

}  // namespace bench
