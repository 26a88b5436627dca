// Marks and adjusted quantities of the balance list. Which rows may carry a mark depends on the
// generation mode, `byItem` (option 7205): the summary mode marks subtotal rows only, the detail
// mode balance rows only; a row already turned into a requisition ("t" in cbs) never keeps one.
#pragma once

#include <string>

#include "suite/controls/list_control.h"

namespace balance {

// A double click on a row: a row done is unmarked; in summary mode a subtotal row toggles; in
// detail mode a balance row marks or unmarks every row of its item together.
void ToggleMarkOnDblClick(suite::ListControl& list, int row, bool byItem);
// The list changed a row's mark: a row the mode does not allow, or a row done, loses it. Answers
// why a mark just set was taken off again (empty when it stays, or when the row was unmarked).
std::string KeepAllowedMark(suite::ListControl& list, int row, bool byItem);
// After "select all": only the rows the mode allows, and not done, stay marked.
void ClearForbiddenMarks(suite::ListControl& list, bool byItem);
// Every subtotal row receives the sum of the quantities to requisition of the rows above it, back
// to the previous subtotal row.
void SumAdjustedQty(suite::ListControl& list);
// The data rows marked "Y".
int CountMarked(const suite::ListControl& list);

}  // namespace balance
