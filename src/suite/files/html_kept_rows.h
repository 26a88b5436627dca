// The body rows of a printed table as kept until the columns are laid out: each row a line of a
// temporary file, read back once per part and written in that part's columns, a cell merged down
// clipped to the section (a row group) it stands in.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "suite/files/html_page_breaks.h"
#include "suite/files/html_table.h"

namespace suite::html_print {

// A length in CSS, to a tenth.
std::string Number(double v);

// A cell's HTML: its tag, class, spans, style and text. `lined`: a cell of the lines' table, its
// spans left to be put in at kSpans and a code kept on one line.
std::string CellHtml(const char* tag, const TableCell& cell, bool lined = false);

// A kept cell's HTML with its spans.
std::string WithSpans(const std::string& html, int colSpan, int rowSpan);

// A cell as kept until the columns are laid out.
struct KeptCell {
    bool covered = false;
    int colSpan = 1, rowSpan = 1;
    std::vector<double> pieces;  // where its text wraps, the ems of the pieces it breaks between
    std::string html;
};
using KeptRow = std::vector<KeptCell>;

KeptRow Kept(const char* tag, const TableRow& row);

// One line of the file the rows are kept in: per cell a separator, then "-" for a covered cell or
// its spans and HTML (line breaks and separators in texts become blanks).
std::string KeptLine(const KeptRow& row);

KeptRow ParseKept(const std::string& line);

// The row's cells in one part's columns (ascending), after `lead`. A cell spanning into the part
// from a column outside it shows again, spanning what of it the part holds.
std::string PartRow(const KeptRow& row, const std::vector<size_t>& cols, const std::string& lead,
                    const std::string& rowClass = "");

// A cell merged down ends where its section ends (a row group holds its merges); its value shows
// again in the first row of each later section it spans. Rows the browser may break between (a
// section not kept together) hold no merge: each row shows the value, so that a page's first rows
// show theirs.
class MergesInSections {
public:
    MergesInSections(const std::vector<Section>& sections, long rows) {
        for (size_t i = 1; i < sections.size(); ++i) starts_.push_back(sections[i].from);
        starts_.push_back(rows + 1);
        for (const Section& s : sections) kept_.push_back(s.kind != Section::Plain);
    }
    void Clip(KeptRow& row, long number) {
        while (starts_[section_] <= number) ++section_;
        const bool opens = number == 1 || (section_ > 0 && starts_[section_ - 1] == number);
        const bool kept = section_ < kept_.size() && kept_[section_];
        const int left = kept ? static_cast<int>(starts_[section_] - number) : 1;
        merged_.resize(std::max(merged_.size(), row.size()));
        for (size_t c = 0; c < row.size(); ++c) {
            Merged& m = merged_[c];
            KeptCell& cell = row[c];
            if (!cell.covered) {
                m = cell.rowSpan > 1 ? Merged{cell, cell.rowSpan - 1} : Merged{};
                cell.rowSpan = std::min(cell.rowSpan, left);
            } else if (m.below > 0) {
                if (opens || !kept) cell = m.origin, cell.rowSpan = std::min(m.below, left);
                --m.below;
            }
        }
    }

private:
    struct Merged {
        KeptCell origin;
        int below = 0;  // rows still under it
    };
    std::vector<long> starts_;  // the first row of each section after the first, then past the last
    std::vector<bool> kept_;    // per section, whether the browser keeps it to one page
    size_t section_ = 0;
    std::vector<Merged> merged_;
};

}  // namespace suite::html_print
