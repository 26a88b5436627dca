// How the columns of a printed table share the paper: each column as wide as its caption and its
// widest value need (codes, dates and numbers on one line, other texts wrapped inside the cell)
// and at least as wide as the list's layout makes it,
// the font as large as fits between the readable least and the body's size, and where the
// columns do not fit at the least size, parts of columns printed one after the other, each
// repeating the row numbers and the key columns (a row's code), the first holding the row's main
// figures beside them.
#pragma once

#include <array>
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

// A caption's words, in order, blanks kept with the word before them: a caption breaks only
// between them ("采购" "单位", "分配" "供应量"; "业务员" whole).
std::vector<std::string> CaptionWords(const std::string& text);
// Ems of a caption on two lines at most, broken between its words.
double CaptionEms(const std::string& text);

// The widths of the pieces of a text the browser never breaks inside: between them it breaks the
// text onto lines (after a blank or a slash, after a hyphen not before a digit, around a wide
// character).
std::vector<double> BreakPieces(const std::string& text);
// Lines the pieces take on lines `ems` wide, filled as the browser fills them; a piece wider than a
// line broken anywhere.
int LinesAt(const std::vector<double>& pieces, double ems);
// The least width on which the pieces take no more than `lines` lines.
double EmsForLines(const std::vector<double>& pieces, int lines);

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
    // Ems a column takes: what its content needs, at least what the person gave it (0 for a
    // column never measured).
    double Ems(size_t column) const;
    // Ems its content alone needs.
    double ContentEms(size_t column) const;
    // The least it can take when its texts wrap onto more lines: its caption on two lines and its
    // codes, dates and numbers whole.
    double LeastEms(size_t column) const;
    size_t Columns() const { return ems_.size(); }
    // The most lines a text is measured for.
    static constexpr int kMostLines = 12;
    // Ems a column's wrapping texts need to take no more than `lines` lines each, broken where the
    // browser breaks them.
    double WrappedEms(size_t column, int lines) const;

private:
    using Wrapped = std::array<double, kMostLines + 1>;
    void Wrap(size_t column, const std::string& text, double ems);
    std::vector<Wrapped> wrapped_;  // per column, per number of lines
    void Need(size_t column, double ems);
    void Keep(size_t column, double ems);
    std::vector<double> ems_;
    std::vector<double> kept_;   // per column, what never wraps
    std::vector<double> given_;  // per column, the width the person gave it
};

struct ColumnPlan {
    // Between 7 and 9 pt in one part; no more than 8 pt in parts, for more rows a page.
    double points = kBodyPoints;
    // Columns of each part, in print order; one part when all fit. Every part holds the key
    // columns; the first holds the lead columns that fit beside them.
    std::vector<std::vector<size_t>> parts;
    std::vector<double> ems;  // per column, its cell's padding and rule included
    std::vector<size_t> keys; // the columns every part holds
    bool number = false;      // a row number column leads every part
    double numberEms = 0;     // its width
    bool Numbered() const { return number; }
    // Whether the bound columns share the first part with the keys, and what it took: 0 nothing,
    // 1 their figures at the least width their content takes, more their texts wrapped onto up to
    // that many lines too.
    bool boundHeld = false;
    int boundStep = 0;
    bool turned = false;  // upright paper printed landscape for them
};

// The size parts print at, at most.
inline constexpr double kPartPoints = 8;

// Which columns print and which stay with a row's code.
struct ColumnChoice {
    std::vector<size_t> shown{};  // printed, in order
    std::vector<size_t> keys{};   // repeated in every part; none: the first shown column
    // First part, beside the keys, as many as fit, in this order; their texts wrap onto up to
    // four lines rather than leave a lead figure to a later part.
    std::vector<size_t> leads{};
    bool ownNumber = false;       // the first shown column is the row's number: no number is added
    // First part, beside the keys, whatever it takes: their figures at their least width, their
    // texts wrapped onto more lines, the type down to the least size; the leads after them.
    std::vector<size_t> bound{};
};

// `rows`: the body rows, for the width of the row numbers. Each part prints its columns in the
// order shown.
ColumnPlan PlanColumns(const ColumnNeeds& needs, const ColumnChoice& choice, long rows, double paperWidthMm);

}  // namespace suite
