// How the columns of a printed table share the paper: each column as wide as its caption and its
// widest value need (codes, dates and numbers on one line, other texts wrapped inside the cell)
// and at least as wide as the list's layout makes it,
// the font as large as fits between the readable least and the body's size, and where the
// columns do not fit at the least size, parts of columns printed one after the other, each
// repeating the row numbers and the key columns.
#pragma once

#include <string>
#include <vector>

#include "suite/files/html_table.h"

namespace suite {

inline constexpr double kBodyPoints = 9, kLeastPoints = 7;

// Width of a text in ems of the print's font (a wide character one em).
double TextEms(const std::string& text);
// Width of its longest piece that never breaks: a run of letters, digits and signs between blanks
// or wide characters.
double LongestWordEms(const std::string& text);

// Whether a cell keeps its text on one line: numbers, dates and codes (plain letters without
// blanks).
bool OneLine(const TableCell& cell);

class ColumnNeeds {
public:
    // A caption cell may take two lines; a value cell what it needs.
    void Caption(const TableRow& row);
    void Value(const TableRow& row);
    // A width a person gave the column (twips at the body's size): the least it gets.
    void Least(size_t column, int twips);
    // Ems of content a column needs (0 for a column never measured).
    double Ems(size_t column) const;
    size_t Columns() const { return ems_.size(); }

private:
    void Need(size_t column, double ems);
    std::vector<double> ems_;
};

struct ColumnPlan {
    // Between 7 and 9 pt in one part; no more than 8 pt in parts, for more rows a page.
    double points = kBodyPoints;
    // Columns of each part, in print order; one part when all fit. Parts after the first repeat
    // the key columns, and every part of more than one starts with the row number.
    std::vector<std::vector<size_t>> parts;
    std::vector<double> ems;  // per column, its cell's padding and rule included
    double numberEms = 0;     // the row number column's, when numbered
    bool Numbered() const { return parts.size() > 1; }
};

// `shown`: the columns printed, in order; the first `keyColumns` of them are repeated in each
// part. `rows`: the body rows, for the width of the row numbers.
ColumnPlan PlanColumns(const ColumnNeeds& needs, const std::vector<size_t>& shown, size_t keyColumns, long rows,
                       double paperWidthMm);

}  // namespace suite
