#include "suite/files/xlsx_print.h"

#include <algorithm>
#include <cmath>

#include "suite/files/xlsx_items.h"

namespace suite {
namespace {

// Points a column of this many character units takes on paper at full size: 7 pixels a unit and
// 5 of padding, a pixel three quarters of a point; 0 units: the sheet's default width.
double ColumnPoints(double units) { return units > 0 ? (units * 7 + 5) * 0.75 : 48; }

// A sheet's text is 11 pt; on paper it stays at least as large as the printed lists' least.
constexpr double kSheetPoints = 11, kLeastSheetPoints = 7;

// A spreadsheet program that lacks the sheet's own font draws the columns and their text in
// another, up to a third wider: fitted to the page, the text would then print smaller.
constexpr double kWiderFont = 4.0 / 3;

constexpr double kMmPerPoint = 0.3528;

double PrintablePoints(const PageSetup& setup) {
    return (PaperSize(setup).first - setup.left - setup.right) / kMmPerPoint;
}

// Points the columns [from, to) take at full size in the wider font.
double WidePoints(const std::vector<double>& units, size_t from, size_t to) {
    double points = 0;
    for (size_t c = from; c < to && c < units.size(); ++c)
        if (units[c] >= 0) points += ColumnPoints(units[c]) * kWiderFont;
    return points;
}

bool FitsOneWide(const std::vector<double>& units, double printable) {
    return WidePoints(units, 0, units.size()) * kLeastSheetPoints <= printable * kSheetPoints;
}

}  // namespace

SheetPrint PlanSheetPrint(const PageSetup& setup, const std::vector<double>& units, const std::vector<bool>* filled,
                          size_t keys, size_t titles) {
    SheetPrint print;
    print.units = units;
    const double printable = PrintablePoints(setup);
    if (FitsOneWide(print.units, printable)) return print;
    if (filled)
        for (size_t c = std::max<size_t>(keys, 1); c < print.units.size(); ++c)
            if (c >= filled->size() || !(*filled)[c]) print.units[c] = -1;
    if (FitsOneWide(print.units, printable)) return print;

    print.oneWide = false;
    print.scale = static_cast<uint16_t>(std::ceil(100 * kLeastSheetPoints / kSheetPoints));
    const double room = printable * 100 / print.scale;
    // The keys alone where the names with them would take more than half a page; the first column
    // alone where even the keys would.
    print.repeated = std::max<size_t>(titles, 1);
    if (WidePoints(print.units, 0, print.repeated) > room / 2) print.repeated = std::max<size_t>(keys, 1);
    if (WidePoints(print.units, 0, print.repeated) > room / 2) print.repeated = 1;
    // A band holds at least one column beyond the repeated ones, however wide.
    print.firstBand = print.repeated;
    while (print.firstBand < print.units.size() &&
           (print.firstBand == print.repeated || WidePoints(print.units, 0, print.firstBand + 1) <= room))
        ++print.firstBand;
    return print;
}

std::pair<size_t, size_t> ItemColumnRange(const SheetPrint& print, const std::vector<std::pair<double, double>>& items,
                                          const std::vector<double>& columns) {
    if (print.oneWide) return {0, columns.size()};
    const size_t repeated = std::min(print.repeated, columns.size());
    bool inRepeated = true;
    for (const ItemPlace& p : PlaceItems(items, columns, 0, repeated))
        inRepeated = inRepeated && p.valueLines == 1 && p.value + p.valueSpan <= repeated;
    if (inRepeated) return {0, repeated};
    return {repeated, std::max(std::min(print.firstBand, columns.size()), repeated + 1)};
}

}  // namespace suite
