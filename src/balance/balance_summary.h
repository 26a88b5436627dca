// The requirement summary: the approved, open plan lines that the balance filter selects become
// the user's balance rows in qv_matter, each with its item's stock, safety stock and open supply
// beside it; the list query shows them with one subtotal row per item directly below the item's
// rows (items by code, an item's rows by demand date and plan code).
//
// The work tables are per user (cUserId in cuser): a run empties and refills only its own
// user's rows, inside one transaction on the shared connection.
#pragma once

#include <future>
#include <memory>
#include <string>

#include "entry/module_state.h"
#include "entry/option_snapshot.h"
#include "suite/services/data_rights.h"
#include "suite/db/database.h"
#include "suite/controls/list_control.h"

namespace balance {

class BalanceSummary {
public:
    explicit BalanceSummary(entry::ModuleState& m) : m_(m) {}

    // Refills the user's rows of qv_current and qv_matter (and, with the sums qv_plenmorSumW
    // makes, of qv_Tempout, for the items of the balance rows only) from the plan lines meeting
    // `where`, a condition over the plan line view, as LinesCondition extends it: with the
    // warehouses mapped to departments (7247) and the department rights (7241) at every run. The
    // open supply is summed per item from the requisition lines directly, and the user's rows of
    // qv_Tempin are emptied. Neither `where` nor the module's warehouse pick is changed. The
    // available supply follows `options` (7201, 7233), which the summary keeps for the marks and
    // the generation. On failure the transaction is rolled back, the user's rows keep their
    // earlier content and the error reaches the caller.
    void Summarise(const entry::OptionSnapshot& options, const std::string& where);
    // The options of the last summary (a new account's before the first).
    const entry::OptionSnapshot& Options() const { return options_; }

    // Shows the user's balance rows with the subtotal rows in the list, in list order; the mark
    // column selcol comes first (empty text on balance rows, NULL on subtotal rows).
    void ShowList(suite::ListControl& list);

private:
    std::string PermittedDepartments();

    entry::ModuleState& m_;
    entry::OptionSnapshot options_;
    std::unique_ptr<suite::DataRights> rights_;  // made on first use and kept with the window
    std::future<void> copying_;                  // the last summary's pages into the account's file
};

}  // namespace balance
