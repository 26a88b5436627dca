/*
 * Lays caption and value pairs out greedily from left to right, starting a new row when the next
 * pair does not fit or the row is full. A small view of the column widths answers where the next
 * shown column is, how many columns a text needs and whether they hold it. The placing loop
 * carries the next free column, the row's item count and the row index from item to item, so
 * places come back in the items' order, one for each.
 */
#include "suite/files/xlsx_items.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace suite {
namespace {

constexpr size_t kItemsPerRow = 3;

class Row {
public:
    Row(const std::vector<double>& columns, size_t first, size_t end)
        : columns_(columns), first_(first), end_(std::min(end, columns.size())) {}

    // The first shown column from `c` on.
    size_t Shown(size_t c) const {
        // With no shown column left the result is end_ or beyond, which Holds then refuses.
        c = std::max(c, first_);
        while (c < end_ && columns_[c] <= 0) ++c;
        return c;
    }
    // How many columns from `from` hold `units`: up to the last it may take (at least one).
    size_t Span(size_t from, double units) const {
        size_t n = 0;
        // Hidden columns inside a span add no width but are counted: widths 10, 0, 10 give a span
        // of 3 for 15 units.
        for (double have = 0; from + n < end_ && (n == 0 || have < units); ++n) have += Width(from + n);
        return std::max<size_t>(n, 1);
    }
    double Units(size_t from, size_t span) const {
        double have = 0;
        for (size_t c = from; c < from + span && c < end_; ++c) have += Width(c);
        return have;
    }
    bool Holds(size_t from, size_t span, double units) const {
        return from + span <= end_ && Units(from, span) >= units;
    }

private:
    // A hidden column's negative width must not reduce a sum.
    double Width(size_t c) const { return std::max(columns_[c], 0.0); }
    const std::vector<double>& columns_;
    size_t first_, end_;
};

}  // namespace

std::vector<ItemPlace> PlaceItems(const std::vector<std::pair<double, double>>& items,
                                  const std::vector<double>& columns, size_t first, size_t end) {
    const Row row(columns, first, end);
    std::vector<ItemPlace> places;
    size_t at = first, inRow = 0, rowIndex = 0;
    for (const auto& [captionUnits, valueUnits] : items) {
        for (;;) {
            ItemPlace p;
            p.row = rowIndex;
            p.caption = row.Shown(at);
            p.captionSpan = row.Span(p.caption, captionUnits);
            p.value = row.Shown(p.caption + p.captionSpan);
            p.valueSpan = row.Span(p.value, valueUnits);
            const bool fits = row.Holds(p.caption, p.captionSpan, captionUnits) &&
                              row.Holds(p.value, p.valueSpan, valueUnits);
            if (fits && inRow < kItemsPerRow) {
                places.push_back(p);
            } else if (inRow == 0) {
                // Alone in its row and still too wide: its value wraps in what the row has, the
                // caption leaving it a column where it can.
                while (row.Units(p.value, p.valueSpan) <= 0 && p.captionSpan > 1) {
                    // With columns 10, 10, a caption of 15 and a value of 30, the caption first
                    // takes both; cut to one, it leaves the value 10 units and so 3 lines.
                    --p.captionSpan;
                    p.value = row.Shown(p.caption + p.captionSpan);
                    p.valueSpan = row.Span(p.value, valueUnits);
                }
                const double room = row.Units(p.value, p.valueSpan);
                // Without room the division would be by zero; the value keeps one line.
                if (room > 0)
                    p.valueLines = static_cast<int>(std::ceil(valueUnits / room));
                places.push_back(p);
            } else {
                // The same item is tried again; with inRow at 0 it is then placed either way, so
                // the loop ends.
                ++rowIndex, at = first, inRow = 0;
                continue;
            }
            at = p.value + p.valueSpan;
            ++inRow;
            break;
        }
    }
    return places;
}

}  // namespace suite
