// The two paths of the requirement summary, one per engine. A file account keeps the run's lines by
// item and reads the figures of every item aside while it selects them; a server account keeps each
// line with its own columns and the items by their codes' lower case, and sums every item's figures
// on sessions of its own. The summary (BalanceSummary::Summarise) runs the steps in this order,
// inside its transaction, and the path chosen says how each is done.
#pragma once

#include <memory>
#include <string>

#include "balance/item_figures.h"
#include "balance/work_tables.h"
#include "db/open_supply.h"
#include "entry/option_snapshot.h"
#include "suite/db/database.h"

namespace balance {

// One run of the summary on the shared connection.
struct SummaryRun {
    suite::Connection& conn;
    const entry::OptionSnapshot& options;
    std::string user;
    // Within a caller's transaction the requisitions may hold changes only this connection sees:
    // nothing is read aside.
    bool callerTransaction = false;
    std::string whWhere;  // the warehouse pick's condition, read as it stands
};

class SummaryPath {
public:
    virtual ~SummaryPath() = default;
    const WorkTables& Tables() const { return tables_; }

    // What the run's transaction is set to before its first statement.
    virtual void Prepare() {}
    // The figures of the items, their reads aside begun.
    virtual std::unique_ptr<ItemFigures> StartFigures() = 0;
    // Keeps the plan lines that `selected` selects (the business date `today` bound) in
    // temp.qv_balance_lines and their items in temp.qv_balance_items, which the run's other
    // statements join to.
    virtual void KeepLines(const std::string& selected, const std::string& today) = 0;
    // Inserts the user's balance rows: each kept line with its item's figures and its names.
    virtual void WriteRows(ItemFigures& figures, db::OpenSupply& supply) = 0;

protected:
    SummaryPath(const SummaryRun& run, bool server) : run_(run), tables_(server) {}

    const SummaryRun& run_;
    const WorkTables tables_;
};

std::unique_ptr<SummaryPath> NewFileSummaryPath(const SummaryRun& run);
std::unique_ptr<SummaryPath> NewServerSummaryPath(const SummaryRun& run);
// The path of the run's engine: the one place the summary asks which engine holds the account.
std::unique_ptr<SummaryPath> NewSummaryPath(const SummaryRun& run);

}  // namespace balance
