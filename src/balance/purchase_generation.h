// Generation of purchase requisitions from the marked rows of the balance list. A run checks the
// demand dates, asks the pickers its options call for, and then works in one transaction on the
// shared connection: it writes the requisitions, guards every plan line by the version it had
// when the balance was loaded, writes the requisition link (or the no-purchase mark "bsuscess")
// and the occupied on-hand quantity back into the plan lines, logs every processed row and marks
// it done in the list. Any failure, and a plan line changed since the balance was loaded, rolls
// the whole run back. The person is told how the run ended.
#pragma once

#include <string>

#include "entry/module_state.h"
#include "entry/option_snapshot.h"
#include "suite/controls/list_control.h"

namespace balance {

// Summary mode (option 7205 on): one requisition line per marked subtotal row, that is per item,
// tied to every plan line of the item in the list. `templateEntry` is the chosen entry of the
// requisition template box ("id_name"); `options` are those the list was loaded with.
void MakePurAppByInv(entry::ModuleState& m, const entry::OptionSnapshot& options, suite::ListControl& list,
                     const std::string& templateEntry);

// Detail mode (option 7205 off): one requisition line per marked plan row.
void MakePurAppByRow(entry::ModuleState& m, const entry::OptionSnapshot& options, suite::ListControl& list,
                     const std::string& templateEntry);

}  // namespace balance
