// Subtotal rows and pasting of the flexible grid.
#include <algorithm>

#include "suite/base/decimal.h"
#include "suite/base/error.h"
#include "suite/base/number_format.h"
#include "suite/controls/flex_grid.h"

namespace suite {
namespace {

bool KnownFunction(int function) {
    return function == gridSubtotalSum || function == gridSubtotalCount || function == gridSubtotalAverage ||
           function == gridSubtotalMax || function == gridSubtotalMin;
}

// Works on parsed values, not on rows: for 5, 7 and a text that does not parse, the count is 2 and
// the average 6. With no values a sum gives 0 and average, maximum and minimum a blank; that early
// return also keeps the division and the iterators below from meeting an empty list.
std::string Aggregate(int function, const std::vector<Decimal>& values) {
    if (function == gridSubtotalCount) return std::to_string(values.size());
    if (values.empty()) return function == gridSubtotalSum ? "0" : "";
    Decimal sum;
    for (const Decimal& v : values) sum += v;
    switch (function) {
        case gridSubtotalSum: return sum.ToString();
        case gridSubtotalAverage: return sum.Divide(Decimal(static_cast<long long>(values.size()))).ToString();
        case gridSubtotalMax: return std::max_element(values.begin(), values.end())->ToString();
        case gridSubtotalMin: return std::min_element(values.begin(), values.end())->ToString();
        default: return sum.ToString();
    }
}

}  // namespace

// Clearing returns before the column checks, so both column arguments are ignored then. A negative
// groupCol asks for one total over the data rows as a whole.
void FlexGrid::Subtotal(int function, int groupCol, int totalCol, const std::string& format,
                        std::optional<long> backColor, const std::string& caption) {
    if (function == gridSubtotalClear) {
        // From the bottom up, because removing a row shifts those below it.
        for (int r = Rows() - 1; r >= fixedRows_; --r)
            if (rowInfo_[static_cast<size_t>(r)].subtotal) RemoveItem(r);
        return;
    }
    if (groupCol >= 0) CheckCol(groupCol);
    CheckCol(totalCol);
    if (!KnownFunction(function)) throw Error(380, "无效的小计函数: " + std::to_string(function));

    // Runs of data rows with equal group text; subtotal rows end a run.
    struct Run {
        int first, last;
    };
    std::vector<Run> runs;
    for (int r = fixedRows_; r < Rows(); ++r) {
        if (rowInfo_[static_cast<size_t>(r)].subtotal) continue;
        // The test on r - 1 makes a skipped subtotal row end the run, even between equal group
        // texts.
        bool joins = !runs.empty() && runs.back().last == r - 1 &&
                     (groupCol < 0 || TextMatrix(r, groupCol) == TextMatrix(runs.back().first, groupCol));
        if (joins)
            runs.back().last = r;
        else
            runs.push_back({r, r});
    }
    // Without a group column, runs split only at subtotal rows already there. They become one
    // span, and the loop below skips the subtotals inside it.
    if (groupCol < 0 && runs.size() > 1) runs = {{runs.front().first, runs.back().last}};

    // A sum adds the lines as their column shows them, so that it equals the shown lines' sum.
    const int shownDigits = function == gridSubtotalSum ? FormatDigits(ColFormat(totalCol)) : -1;
    int captionCol = groupCol >= 0 ? groupCol : std::min(fixedCols_, Cols() - 1);
    bool below = SubtotalPosition == 0;
    // Last run first: an inserted row shifts what lies below it, so the row numbers of the runs
    // still to come stay valid.
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        std::vector<Decimal> values;
        for (int r = run->first; r <= run->last; ++r) {
            if (groupCol < 0 && rowInfo_[static_cast<size_t>(r)].subtotal) continue;
            const std::string& text = TextMatrix(r, totalCol);
            // With two shown digits, 1.004 taken three times adds up to 3.00, not 3.012.
            if (auto v = Decimal::Parse(shownDigits >= 0 ? FixedDigits(text, shownDigits) : text)) values.push_back(*v);
        }
        int at = below ? run->last + 1 : run->first - 1;
        // A neighbouring subtotal of the same group column is filled again, so two calls that
        // total columns 3 and 4 share one row. Its caption stays as it was.
        bool reuse = at >= fixedRows_ && at < Rows() && rowInfo_[static_cast<size_t>(at)].subtotal &&
                     rowInfo_[static_cast<size_t>(at)].subtotalGroup == groupCol;
        if (!reuse) {
            at = below ? run->last + 1 : run->first;
            // Copied before InsertRow, which pushes this row down when the subtotal goes above.
            std::string group = groupCol >= 0 ? TextMatrix(run->first, groupCol) : std::string();
            InsertRow(at);
            rowInfo_[static_cast<size_t>(at)].subtotal = true;
            rowInfo_[static_cast<size_t>(at)].subtotalGroup = groupCol;
            SetTextMatrix(at, captionCol, caption.empty() ? group : caption);
        }
        // Written after the caption, so the total wins when both fall in one column.
        SetTextMatrix(at, totalCol, Aggregate(function, values));
        ChangeLooks(at, totalCol, at, totalCol, [&](CellLook& look) { look.format = format; });
        if (backColor && fixedCols_ < Cols())
            ChangeLooks(at, fixedCols_, at, Cols() - 1, [&](CellLook& look) { look.back = *backColor; });
    }
}

int FlexGrid::Paste(const std::string& text) {
    if (Rows() == 0 || Cols() == 0) return 0;
    std::vector<std::string> lines;
    size_t from = 0;
    // A final line break adds no empty line: "a\nb\n" gives two lines, as "a\nb" does.
    while (from < text.size()) {
        size_t end = text.find('\n', from);
        std::string line = text.substr(from, end == std::string::npos ? std::string::npos : end - from);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        if (end == std::string::npos) break;
        from = end + 1;
    }
    int top = std::min(row_, rowSel_), left = std::min(col_, colSel_);
    bool selection = rowSel_ != row_ || colSel_ != col_;
    // A selection of several cells bounds the paste; otherwise it may run to the grid's end. Lines
    // and cells beyond the bounds are dropped.
    int bottom = selection ? std::max(row_, rowSel_) : Rows() - 1;
    int right = selection ? std::max(col_, colSel_) : Cols() - 1;
    int written = 0;
    for (size_t i = 0; i < lines.size() && top + static_cast<int>(i) <= bottom; ++i, ++written) {
        int r = top + static_cast<int>(i);
        size_t at = 0;
        for (int c = left; c <= right; ++c) {
            size_t tab = lines[i].find('\t', at);
            SetTextMatrix(r, c, lines[i].substr(at, tab == std::string::npos ? std::string::npos : tab - at));
            // A short line leaves the cells to its right untouched.
            if (tab == std::string::npos) break;
            at = tab + 1;
        }
    }
    return written;
}

}  // namespace suite
