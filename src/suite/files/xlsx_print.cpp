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

// The first column of each band after the first as the wider font lays the bands out.
std::vector<size_t> BandStarts(const std::vector<double>& units, size_t repeated, double room) {
    const double names = WidePoints(units, 0, repeated);
    std::vector<size_t> starts;
    double used = names;
    bool any = false;
    for (size_t c = repeated; c < units.size(); ++c) {
        if (units[c] < 0) continue;
        const double width = WidePoints(units, c, c + 1);
        if (any && used + width > room) starts.push_back(c), used = names;
        used += width;
        any = true;
    }
    return starts;
}

// The last band's start moved back over the band before it until the last band holds a column
// filled in every row, while it fits and the band before keeps a column; 0 where none can.
size_t LastBandWithAFullColumn(const std::vector<double>& units, size_t repeated, double room,
                               const std::vector<bool>& everyRow) {
    const std::vector<size_t> starts = BandStarts(units, repeated, room);
    if (starts.empty()) return 0;
    auto full = [&](size_t c) { return units[c] >= 0 && c < everyRow.size() && everyRow[c]; };
    for (size_t c = starts.back(); c < units.size(); ++c)
        if (full(c)) return 0;
    const size_t before = starts.size() > 1 ? starts[starts.size() - 2] : repeated;
    for (size_t s = starts.back(); s-- > before + 1;) {
        if (WidePoints(units, before, s) == 0) return 0;  // the band before keeps a shown column
        if (WidePoints(units, 0, repeated) + WidePoints(units, s, units.size()) > room) return 0;
        if (full(s)) return s;
    }
    return 0;
}

}  // namespace

SheetPrint PlanSheetPrint(const PageSetup& setup, const std::vector<double>& units, const std::vector<bool>* filled,
                          size_t keys, size_t titles, const std::vector<bool>* everyRow) {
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
    if (everyRow) print.lastBand = LastBandWithAFullColumn(print.units, print.repeated, room, *everyRow);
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
