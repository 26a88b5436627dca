// How a workbook's sheet prints from a spreadsheet program. One page wide where its text stays at
// 7 pt or more even in a substitute font a third wider; else at the least legible size over page
// bands of columns, the columns that name a row (the sheet's first ones) repeated on each. A sheet
// that prints in bands hides its columns empty in every row: such a column would otherwise fill a
// band of its own beside the names, a page of nothing for every page of rows (a column a person
// fills in later is shown again and then prints). The items above and under the table stand whole
// within one band: all in the repeated columns, where every band prints them, or all beyond them
// within the columns the first band surely holds. The last band holds a column filled in every row
// where the band before it can spare one: beside only columns filled now and then (a memo), its
// pages of the rows without them would show nothing but the names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "suite/files/page_setup.h"

namespace suite {

struct SheetPrint {
    bool oneWide = true;      // fitted one page wide; else printed at `scale` in bands
    uint16_t scale = 100;     // percent
    size_t repeated = 0;      // columns from the first printed on every band
    size_t firstBand = 0;     // columns from the first that the first band holds in either font
    std::vector<double> units;  // per column its width in character units, below 0 hidden
    size_t lastBand = 0;        // a break before this column starts the last band; 0: none set
};

// `units`: per sheet column its width (below 0 hidden, 0 the default width); `filled`: per column
// whether a row of the table shows something in it (the table has rows); `keys` and `titles`: the
// sheet's first columns that name a row, the keys alone and with the names; `everyRow`: per column
// whether every row shows something in it.
SheetPrint PlanSheetPrint(const PageSetup& setup, const std::vector<double>& units, const std::vector<bool>* filled,
                          size_t keys, size_t titles, const std::vector<bool>* everyRow = nullptr);

// The columns [first, end) that items take: the whole sheet printed one page wide, else the
// repeated columns where every item fits there beside its caption, else the rest of the first
// band. `items`: per item the units of its caption and value; `columns`: per column its units,
// 0 for a hidden one.
std::pair<size_t, size_t> ItemColumnRange(const SheetPrint& print, const std::vector<std::pair<double, double>>& items,
                                          const std::vector<double>& columns);

}  // namespace suite
