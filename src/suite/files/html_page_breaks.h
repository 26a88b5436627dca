// Which row groups of a printed part the browser is asked to keep to one page: only those that
// surely fit on a fresh page, and no more than half a page, so that the page a group leaves for the
// next one still holds half a page of rows. The browser breaks the pages where the rows end.
#pragma once

#include <cstddef>
#include <vector>

namespace suite {

// Millimetres of a table row whose tallest cell takes `lines` lines at `points`, its padding and
// rule included.
double RowMm(double points, int lines);

// Millimetres of a line of text outside the table at `points`.
double TextLineMm(double points);

// A part's rows as the estimate sees them.
struct PartRows {
    std::vector<double> heights;      // per row in order, mm
    std::vector<size_t> groupStarts;  // the index of each group's first row, ascending
};

// A page's room for rows, in mm: the first page's (under the title and items) and the others'.
struct PageRoom {
    double first = 0;
    double page = 0;
};

// The share of a page's room a group kept to one page takes at most: the page it leaves for the
// next one holds at least the rest.
inline constexpr double kKeptShare = 0.5;

// Per group, whether it is kept to one page: it takes, estimated generously, no more than
// kKeptShare of a page (of the first page, whose room the title takes from, too).
std::vector<bool> KeptGroups(const PartRows& rows, const PageRoom& room);

// Where the body's row groups of a part begin, from the first row (1) on: the browser keeps a
// `together` group on one page; the tail holds the last rows with the totals and closing lines.
struct Section {
    long from = 1;
    enum Kind { Plain, Together, Tail } kind = Plain;
};

// The groups (their rows, after `before` rows of none) with what KeptGroups says of them, then
// the tail of the last `tailRows` rows. A group not kept keeps its closing row with the row above
// it.
std::vector<Section> Sections(long before, const std::vector<long>& groupRows, const std::vector<bool>& kept,
                              long tailRows);

}  // namespace suite
