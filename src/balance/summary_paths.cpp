#include "balance/summary_paths.h"

namespace balance {

std::unique_ptr<SummaryPath> NewSummaryPath(const SummaryRun& run) {
    // The server's codes fold per value, it sorts large sets quickly, keeps no statistics of
    // temporary tables and sums decimals exactly: its path is built for all of these at once.
    return run.conn.Can().foldsCodesPerValue ? NewServerSummaryPath(run) : NewFileSummaryPath(run);
}

}  // namespace balance
