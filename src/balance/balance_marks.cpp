/*
 * Keeps the marks of the list in line with the generation mode, and the subtotals in line with the
 * adjusted quantities. All state lives in the list's cells: a row's kind, its "t" in cbs and
 * byItem decide whether its mark may stand. The loops start at 1 because row 0 holds no balance
 * data.
 */
#include "balance/balance_marks.h"

#include "balance/balance_support.h"
#include "entry/text.h"

namespace balance {
namespace {

bool Done(const suite::ListControl& list, int row) { return Cell(list, row, "cbs") == "t"; }
bool Marked(const suite::ListControl& list, int row) { return Cell(list, row, suite::kMarkColumn) == suite::kMarked; }
void Mark(suite::ListControl& list, int row, bool on) {
    SetCell(list, row, suite::kMarkColumn, on ? suite::kMarked : "");
}

}  // namespace

void ToggleMarkOnDblClick(suite::ListControl& list, int row, bool byItem) {
    if (row < 1 || row >= list.RowCount()) return;
    if (Done(list, row)) {
        Mark(list, row, false);
        return;
    }
    const bool subtotal = IsSubtotalRow(list, row);
    // In summary mode a double click on a balance row changes nothing.
    if (byItem) {
        if (subtotal) Mark(list, row, !Marked(list, row));
    } else if (!subtotal) {
        // The clicked row alone decides the new state, so an item with mixed marks ends up
        // uniform.
        const bool on = !Marked(list, row);
        const std::string inv = Cell(list, row, "cinvcode");
        for (int r = 1; r < list.RowCount(); ++r)
            if (Cell(list, r, "cinvcode") == inv) Mark(list, r, on);
    }
}

std::string KeepAllowedMark(suite::ListControl& list, int row, bool byItem) {
    if (row < 1 || row >= list.RowCount()) return {};
    const bool subtotal = IsSubtotalRow(list, row);
    std::string why;
    if (Done(list, row))
        why = "该行已生成请购单,不能再选择!";
    else if (byItem && !subtotal)
        why = "按存货汇总生单,只能选择小计行!";
    else if (!byItem && subtotal)
        why = "按单据行生单,请选择存货的计划行,不能选择小计行!";
    if (why.empty()) return {};
    // Read before the mark is cleared, since a row that was not marked must give no message.
    const bool wasMarked = Marked(list, row);
    Mark(list, row, false);
    return wasMarked ? why : std::string();
}

void ClearForbiddenMarks(suite::ListControl& list, bool byItem) {
    for (int row = list.RowCount() - 1; row >= 1; --row) {
        const bool subtotal = IsSubtotalRow(list, row);
        // A mark survives only where mode and row kind agree: byItem with a subtotal row, or
        // neither.
        if (Done(list, row) || byItem != subtotal) Mark(list, row, false);
    }
}

void SumAdjustedQty(suite::ListControl& list) {
    suite::Decimal sum;
    for (int row = 1; row < list.RowCount(); ++row) {
        // Rows of 5 and 3 give their subtotal row 8, replacing what it held; the sum then restarts
        // at 0 for the next item.
        if (IsSubtotalRow(list, row)) {
            SetCell(list, row, "tziquantity", sum.ToString());
            sum = suite::Decimal();
        } else {
            sum += Number(Cell(list, row, "tziquantity"));
        }
    }
}

int CountMarked(const suite::ListControl& list) {
    int count = 0;
    for (int row = 1; row < list.RowCount(); ++row)
        if (list.CellText(row, 0) == suite::kMarked) ++count;
    return count;
}

}  // namespace balance
