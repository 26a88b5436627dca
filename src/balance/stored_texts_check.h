// Before a file account's summary computes anything, the plan lines it reads are looked at for
// numbers held as texts (db/stored_number_texts.h): the summary's set-wise sums would read "1,000"
// as 1 and "1x" as 1. Such a text is refused naming its plan, line, column and value.
#pragma once

#include "suite/db/database.h"

namespace balance {

// The run's kept lines (temp.qv_balance_lines) and the balanced open lines of its items
// (temp.qv_balance_items), whose figures the summary reads; throws db::StoredNumberRefusal.
void RefuseRunTexts(suite::Connection& conn);

}  // namespace balance
