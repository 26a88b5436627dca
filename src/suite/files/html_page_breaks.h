// Where the pages of a printed part will end, estimated from the lines of its rows as the browser
// lays them out: a group of rows is kept to one page only where that leaves the page before it
// mostly full; otherwise its rows fill the page and break.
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

// The share of a page's room that makes it mostly full.
inline constexpr double kMostlyFull = 0.6;

// Per group, whether it prints on one page: it fits on a fresh page and either fits on the rest
// of the current one or leaves that page mostly full.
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
