// Where the caption items above and under a workbook's table stand. They take the table's columns
// as the table makes them, each caption and value spanning as many columns as it needs, up to three
// items to a row: an item's text never widens a column of the table (a long condition would
// otherwise make one column of every row as wide as itself, and the sheet print on more pages).
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace suite {

struct ItemPlace {
    size_t row = 0;  // counted from the items' first row
    size_t caption = 0, captionSpan = 1;
    size_t value = 0, valueSpan = 1;
    int valueLines = 1;  // a value wider than all its columns wraps
};

// `items`: per item the units of its caption and of its value; `columns`: per column of the table
// the units it will have, 0 or less for a hidden one; the items take the columns [first, end)
// only (a band of the printed sheet). An item that these columns cannot hold stands alone in its
// row, its value wrapped in what the row has; a cell of it past the table's last column spans one
// column, which is then as wide as the cell needs.
std::vector<ItemPlace> PlaceItems(const std::vector<std::pair<double, double>>& items,
                                  const std::vector<double>& columns, size_t first = 0, size_t end = SIZE_MAX);

}  // namespace suite
