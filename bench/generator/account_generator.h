// Generated accounts for the benchmarks (and a small one for the tests): the demo company with
// many items in many warehouses, plans, purchase requisitions and quotas. The same size always
// gives the same account.
#pragma once

#include <algorithm>
#include <map>
#include <string>

namespace suite {
class Connection;
}

namespace bench {

struct AccountSize {
    int items = 20000;
    int warehousesPerItem = 10;
    int plans = 10000;
    int linesPerPlan = 10;
    int requisitions = 50000;
    int linesPerRequisition = 10;
    int quotaMonths = 12;
    // Above 0: every plan line balanced by item into requisition lines of this many plan lines
    // each, with their shares, orders and arrivals (tracking).
    int planLinesPerRequisitionLine = 0;

    // The large account and its parts.
    static AccountSize Large() { return {}; }
    static AccountSize Half() { return Large().Scaled(2); }
    static AccountSize Tenth() { return Large().Scaled(10); }
    // Twice the large account's items, plans and requisitions: how memory grows past it.
    static AccountSize Double();
    // A plan list of `plans` plans of one line each, nothing else.
    static AccountSize PlanList(int plans) { return {12, 1, plans, 1, 0, 0, 0}; }
    // Plans of ten lines, `lines` in all, every line on a requisition line of `group` plan lines.
    static AccountSize Tracking(int lines, int group) { return {100, 1, std::max(1, lines / 10), 10, 0, 0, 0, group}; }
    AccountSize Scaled(int divisor) const;
    // The accounts the benchmarks know by name: large, double, half, tenth, plans-1k, plans-1m.
    static const std::map<std::string, AccountSize>& Named();
};

// Adds the generated rows of `size` to an account that holds the demo company, in one
// transaction on the connection. Dates gather around 2026-06-15.
void FillAccount(suite::Connection& db, const AccountSize& size);

// Where the benchmarks keep the account of that name: plenmor-bench-NAME in the system's
// temporary folder.
std::string AccountFolder(const std::string& name);

// Creates the demo account in `folder` (when it is not there yet) and fills it to `size`.
void MakeAccount(const std::string& folder, const AccountSize& size);

// The same account on a database server (`server`, a libpq URL or keyword text), in a database of
// its own, plenmor_bench_NAME: made and filled when the server does not hold it yet (drop the
// database to generate it anew). Returns the account's connection text.
std::string MakeServerAccount(const std::string& server, const std::string& name, const AccountSize& size);

}  // namespace bench
