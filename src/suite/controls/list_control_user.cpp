// What a person does on the list: choose, double click, mark, edit, locate.
#include <strings.h>

#include "suite/base/decimal.h"
#include "suite/base/error.h"
#include "suite/base/typed_number.h"
#include "suite/console/interaction.h"
#include "suite/controls/list_columns.h"
#include "suite/controls/list_control.h"
#include "suite/base/session.h"

namespace suite {

void ListControl::MoveTo(int row) {
    CheckRow(row);
    // Choosing the current row again raises no RowChange.
    if (row == current_) return;
    SetCurrentRow(row);
    if (events.RowChange) events.RowChange();
}

void ListControl::UserSelectRow(int row) { MoveTo(row); }

// Row 0, the captions, is ignored. The row is made current first, so RowChange comes before
// RowDblClick and its handler finds the new row in place.
void ListControl::UserDblClick(int row) {
    CheckRow(row);
    if (row == 0) return;
    MoveTo(row);
    if (events.RowDblClick) events.RowDblClick();
}

bool ListControl::UserClickMark(int row) {
    CheckRow(row);
    int mark = MarkColumn();
    if (row == 0 || mark < 0) return false;
    bool marked = !IsMarked(row);
    // Set before the event, so that a handler reading the list sees the new state. The event gets
    // -1 for marked and 0 for unmarked.
    body_.SetTextMatrix(row, mark, marked ? kMarked : "");
    if (events.RowCheckChange) events.RowCheckChange(static_cast<int16_t>(marked ? -1 : 0), row);
    return true;
}

bool ListControl::UserMark(int row, bool marked) {
    CheckRow(row);
    // UserClickMark only toggles, so it is called just when the state differs; false can therefore
    // mean the row was already as wanted.
    if (IsMarked(row) == marked) return false;
    return UserClickMark(row);
}

bool ListControl::UserEditCell(int row, int col, const std::string& text) {
    CheckRow(row);
    CheckCol(col);
    if (row == 0 || !ColCanModify(col)) return false;
    std::string value = text;
    const ListColumn& column = columns_[static_cast<size_t>(col)];
    if (column.referType == "2") {
        auto number = ParseTypedNumber(text);
        if (!number) {  // refused whole, and the person told why: no digit of it is taken
            if (site_.ui)
                site_.ui->MessageBox(column.caption + ": " + text + " 不是数字!", "提示", MsgIcon::Exclamation,
                                     MsgButtons::Ok);
            return false;
        }
        int digits = Digits(col);
        // Negative digits mean the column sets no rounding, and the number is kept as typed.
        value = (digits >= 0 ? number->Round(digits) : *number).ToString();
    }
    // The move comes before BeforeCellEdit, so a cancelled edit still leaves this row current.
    MoveTo(row);
    int16_t cancel = 0;
    if (events.BeforeCellEdit) events.BeforeCellEdit(cancel);
    if (cancel != 0) return false;
    // Read after BeforeCellEdit, so a change that handler made to the cell counts as the previous
    // text.
    std::string previous = CellText(row, col);
    body_.SetTextMatrix(row, col, value);
    if (events.AfterCellEdit) events.AfterCellEdit(row, col, value, previous);
    // Written again because the AfterCellEdit handler may have changed the cell: the edited value
    // wins.
    body_.SetTextMatrix(row, col, value);
    return true;
}

void ListControl::FindRow(bool) {
    if (!site_.ui) return;
    std::optional<FindAnswer> answer = site_.ui->FindRow(LocateColumns(*this));
    std::string outcome = "cancel";
    if (answer) {
        outcome = "none";
        int col = NamedListColumn(*this, answer->column);
        // The search begins at the current row itself, or at row 1 when none is chosen, and does
        // not wrap round to the top. An unknown column gives -1, which skips the loop and logs
        // "none".
        for (int r = current_ > 0 ? current_ : 1; col >= 0 && r < RowCount(); ++r) {
            // Either the stored or the displayed text may match.
            if (CellText(r, col).find(answer->text) == std::string::npos &&
                ShownText(r, col).find(answer->text) == std::string::npos)
                continue;
            MoveTo(r);
            outcome = std::to_string(r);
            break;
        }
    }
    if (site_.log) site_.log->Append("ListControl", "FindRow", {ListTitle}, outcome);
}

}  // namespace suite
