// Sums per item made in one plain read of their rows, where the embedded engine would sort the
// rows on the item's text to group them: each sum as the engine's sum() makes it, the item told
// apart without regard to ASCII case (FoldedCodes). Where the result could differ from the grouped
// statement's, the caller reads that statement instead.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/folded_codes.h"
#include "db/item_rows_aside.h"
#include "suite/db/database.h"

namespace db {

// The engine's sum() of one column: whole numbers added exactly, every value in doubles too; the
// result is the whole sum until a value is not whole, none where no value was given.
struct EngineSum {
    long long whole = 0;
    double approximate = 0;
    std::uint32_t count = 0;
    bool inexact = false;
    bool overflow = false;  // the engine fails the statement
    // Adds the row's value; false for text or a blob, which the engine converts by rules not
    // repeated here.
    bool Add(const suite::SqlRow& row, int column);
    ItemRowsAside::Value Result() const;
};

class ItemSums {
public:
    explicit ItemSums(int columns) : columns_(columns) {}

    // Room for `items` items.
    void Reserve(std::size_t items);
    // The place of `code`, a new one where it was not seen.
    std::uint32_t Place(std::string_view code);
    // The place of `code`, or none (Size()).
    std::uint32_t Find(std::string_view code) const { return codes_.Find(code); }
    std::uint32_t Size() const { return codes_.Size(); }
    // Adds the row's columns from `first` on to the sums of `place`; false where a value is not a
    // number.
    bool Add(std::uint32_t place, const suite::SqlRow& row, int first);
    // The engine adds the item's rows in another order than they came.
    void Disordered(std::uint32_t place) { disordered_[place] = true; }

    // A row (code, sums...) for each item with rows, by its folded code as the engine's grouping
    // gives them; none where the engine's result could differ: a whole sum that overflows, a sum
    // in doubles of three values or more added in an order not known to be the engine's (`inOrder`:
    // the rows came in the engine's order unless marked disordered), or with `oneSpelling` an item
    // whose rows spell its code in more than one way (which of them the grouping gives is the
    // engine's choice).
    std::optional<std::vector<ItemRowsAside::Row>> Rows(bool inOrder, bool oneSpelling) const;

private:
    const int columns_;
    FoldedCodes codes_;
    std::vector<EngineSum> sums_;          // columns_ per place
    std::vector<std::uint32_t> rows_;      // by place
    std::vector<bool> respelled_, disordered_;
};

// The number of items, to make a reader's tables at their size at once.
std::size_t ItemCount(suite::Connection& conn);

// The on-hand and available sums per item: `items` reads the items (their code first; in the order
// of their codes spares a sort), `rows` the stock rows (item, warehouse, on hand, available) in any order,
// `warehouses` the warehouses whose rows count. As the engine's join of items to their rows in the
// order of the items, then of the warehouses, then of the rows. None where the grouped statement
// must say. With `itemRows` the items' rows are kept there as read.
std::optional<std::vector<ItemRowsAside::Row>> StockAsStored(suite::Connection& conn, const std::string& items,
                                                             const std::string& rows, const std::string& warehouses,
                                                             std::vector<ItemRowsAside::Row>* itemRows = nullptr);
// In one read of the balanced, open plan lines: the open demand per item (code, approved, issued)
// of those of open plans, as db::OpenDemandPerItem sums it, and the quantity they occupy per item
// (code, occupied), none summed as 0. Either none where its grouped statement must say.
struct BalancedLineSums {
    std::optional<std::vector<ItemRowsAside::Row>> demand, occupied;
};
BalancedLineSums BalancedLinesAsStored(suite::Connection& conn);

}  // namespace db
