// The subtotal rows of the balance list formed from its balance rows in list order, instead of
// a union and a sort on the server: one row per item below the item's last row, with the values
// the list query's subtotal select gives (the earliest date, sums, maxima). Items and the maxima of
// codes go by the codes in lower case, other texts by their character codes, as a server that
// orders texts by character codes does. A number that is not summed exactly here (more decimals
// than a Decimal keeps, or too large), or a date not in the usual form, makes the subtotals
// inexact: the caller then has the server form them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "suite/controls/flex_grid.h"
#include "suite/db/database.h"

namespace balance {

class ItemSubtotals {
public:
    // `keys`: the list's column keys, in order.
    explicit ItemSubtotals(const std::vector<std::string>& keys);
    ~ItemSubtotals();
    ItemSubtotals(const ItemSubtotals&) = delete;
    ItemSubtotals& operator=(const ItemSubtotals&) = delete;

    // The next balance row of the list, its cells in the list's columns.
    void Add(const suite::FlexGrid::Cells& row);
    // Closes the last item. Then `rows` holds the subtotal rows and `before` the list row each
    // goes before (the first data row is 1), as ListControl::InsertRows takes them.
    void Finish();
    bool Exact() const { return exact_; }

    std::vector<int> before;
    std::vector<suite::FlexGrid::Cells> rows;

    // The item of a balance row as the subtotals group it: its code folded, "\x01" for a row
    // without one; false where the code cannot be folded here.
    bool ItemOf(const suite::FlexGrid::Cells& row, std::string& item) const;

private:
    struct Column;
    void Close();

    std::vector<Column> columns_;
    int codeColumn_ = -1;
    std::string item_;  // the open item's code in lower case
    bool open_ = false;
    bool exact_ = true;
    int taken_ = 0;  // balance rows so far
};

// The subtotal rows of `rows`, balance rows in list order under the list's column `keys`, as one
// ItemSubtotals given every row forms them; formed in up to `parts` runs of whole items side by
// side.
struct FormedSubtotals {
    bool exact = true;
    std::vector<int> before;
    std::vector<suite::FlexGrid::Cells> rows;
};
FormedSubtotals FormSubtotals(const std::vector<std::string>& keys, const std::vector<suite::FlexGrid::Cells>& rows,
                              int parts);

// A code in lower case as the server's case-insensitive text type folds it; false when it holds
// no valid UTF-8 or the character table is missing.
bool FoldAsServer(std::string_view text, std::string& folded);
// A date in the usual form (yyyy-mm-dd), which orders as text as it does as a date.
bool IsIsoDate(std::string_view text);

}  // namespace balance
