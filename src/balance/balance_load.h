// Loading the balance list: the options, the summary, the rows with their subtotal rows in
// the list under the stored layout of key "7235" with the account's number formats, and the
// balance of stock and supply over them.
#pragma once

#include <string>

#include "balance/balance_summary.h"
#include "entry/module_state.h"
#include "suite/controls/list_control.h"

namespace balance {

inline constexpr const char* kBalanceLayoutKey = "7235";
inline constexpr const char* kBalanceTitle = "需求汇总平衡";

// The stored layout of a list key, after the column dialog when `showDialog`.
std::string GetColumnSetting(entry::ModuleState& m, const std::string& key, bool showDialog);

// "0." followed by as many zeros as the decimals, six at most.
std::string DecimalsFormat(int decimals);

// Runs the summary with the filter condition `where` and shows the result,
// balanced, in `list`. Errors reach the caller; the list keeps what it held until the rows are
// read.
void LoadBalanceList(entry::ModuleState& m, BalanceSummary& summary, const std::string& where,
                     suite::ListControl& list);

}  // namespace balance
