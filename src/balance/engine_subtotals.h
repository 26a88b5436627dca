// The subtotal rows of the balance list on a file account formed as its balance rows come (in list
// order), instead of the engine grouping the same rows again: one row per item, with what the list
// query's subtotal select gives there. The engine takes the item's rows in the order of its index
// (code, then as stored); where a result would hang on that order, which is not the list's (a
// sum with a fraction, two spellings of one code, two kinds of number that compare equal), or
// where a value is of a type the rules here leave out, the rows are not exact and the caller has
// the engine form them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "suite/controls/flex_grid.h"
#include "suite/db/database.h"
#include "suite/db/held_row.h"

namespace balance {

class EngineSubtotals {
public:
    // `keys`: the list's column keys, in order.
    explicit EngineSubtotals(const std::vector<std::string>& keys);
    ~EngineSubtotals();
    EngineSubtotals(const EngineSubtotals&) = delete;
    EngineSubtotals& operator=(const EngineSubtotals&) = delete;

    // The next balance row of the list.
    void Add(const suite::SqlRow& row);
    // The same, its NULLs passed over by the kinds the row holds.
    void Add(const suite::HeldRow& row);
    bool Exact() const { return exact_; }
    // Closes the last item: the subtotal rows in item order (none when not exact).
    std::vector<suite::FlexGrid::Cells> Finish();

private:
    struct Column;
    template <class IsNull>
    void AddRow(const suite::SqlRow& row, IsNull isNull);
    void Open(const suite::SqlRow& row);
    void Take(Column& column, const suite::SqlRow& row, int at);
    void TakeCode(Column& column, std::string_view value, bool first);
    void Close();

    std::vector<Column> columns_;
    std::vector<int> taking_;  // the columns whose values the subtotal row is made of
    int codeColumn_ = -1;
    bool open_ = false;
    bool noCode_ = false;   // the open item is the rows without a code
    std::string code_;      // the open item's code as its rows spell it
    std::string folded_;    // and folded
    std::string scratch_;   // a code being folded
    std::string codeCell_;  // the closed item's code cell
    bool exact_ = true;
    std::vector<suite::FlexGrid::Cells> rows_;
};

}  // namespace balance
