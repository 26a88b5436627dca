// What the controls print, preview and export: one table page (a title, caption items, caption
// rows, body rows, total rows, items and notes under the table), rendered as a self-contained
// HTML page laid out for paper or, by xlsx_table.h, as a workbook. Cells carry their shown text;
// spans, colours and fonts come from the control that built the page.
#pragma once

#include <filesystem>
#include <memory>
#include <ostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "suite/files/page_setup.h"

namespace suite {

enum class CellAlign { Default, Left, Center, Right };

struct TableCell {
    std::string text;         // as shown
    std::string value;        // the stored number a workbook keeps; empty: the text
    int digits = -1;          // a number with this many decimals; -1: not formatted
    bool number = false;      // aligned right; a workbook writes it as a number when it is one
    bool date = false;        // text "YYYY-MM-DD[ HH:MM:SS]": a workbook writes a date cell
    int colSpan = 1;          // a merged cell covers the cells right of and below it
    int rowSpan = 1;
    bool covered = false;     // inside another cell's span: not written
    std::optional<long> backColor, foreColor;  // colour values: red + green * 256 + blue * 65536
    bool bold = false;
    int fontSize = 0;         // points; 0: the page's own
    CellAlign align = CellAlign::Default;

    TableCell() = default;
    TableCell(std::string t) : text(std::move(t)) {}  // NOLINT: a plain text cell
};

using TableRow = std::vector<TableCell>;

// A caption and its value, printed side by side in rows of three.
struct PageItem {
    std::string caption;
    TableCell value;
};

struct TablePage {
    std::string title;                // empty: no title
    std::vector<PageItem> items;      // above the table, on the first page
    std::vector<TableRow> head;       // caption rows, repeated on every printed page
    std::vector<TableRow> body;       // a row never splits across pages
    std::vector<TableRow> foot;       // total rows, after the body
    std::vector<PageItem> footItems;  // under the table
    std::vector<std::string> notes;   // texts under the table
    std::vector<int> widths;          // per column in twips, 0 hides; else the least it takes
    // Columns that name a row (its code): repeated in every part of a print too wide for the paper
    // (html_columns.h); none given: the first printed column.
    std::vector<size_t> keys;
    // Columns printed beside the keys in the first part, as many as fit, in this order: a row's
    // main figures stay on the page of its code.
    std::vector<size_t> leads;
    // Columns the first part holds beside the keys whatever their widths (html_columns.h): what a
    // row is and its main figures read on one line.
    std::vector<size_t> bound;
    // Columns that name a row beside its keys (an item's name): a workbook printed over more pages
    // repeats them with the keys on each.
    std::vector<size_t> names;
    // The first column is the row's own number (a voucher's 行号): parts repeat it rather than
    // number the rows again.
    bool numberColumn = false;
    // A list (not a form such as a voucher): a column whose text is blank in every row, as the
    // screen shows it, is left out of the paper wherever it would stand and named in the note over
    // the rows. A form leaves such columns out only where its columns take parts.
    bool list = false;
    PageSetup setup;
    // Under every printed page; %p the page number, %P the page count.
    std::string pageNumbers = "第 %p 页 共 %P 页";
    // Over every printed page (a voucher's title and code); empty: the title.
    std::string runningHead;
};

// A file a control rendered.
struct Rendering {
    std::string kind;  // "print", "preview" or "export"
    std::string path;
};

std::string HtmlEscape(const std::string& text);
// "#RRGGBB" of a colour value.
std::string CssColour(long colour);
// The page as one self-contained UTF-8 HTML document for paper: @page size and margins from the
// setup (the browser's own header and footer left out), the columns laid out as html_columns.h
// says, caption rows repeated on every page, the running head (and part) in the top margin, the
// page numbers in the bottom margin, the foot items and notes with the last four rows.
std::string RenderHtmlPage(const TablePage& page);

// The same document for rows written as they are read: the rows are kept aside in a temporary
// file until the widths they need are known.
class HtmlPageBuilder {
public:
    explicit HtmlPageBuilder(const TablePage& frame);
    ~HtmlPageBuilder();
    HtmlPageBuilder(const HtmlPageBuilder&) = delete;
    HtmlPageBuilder& operator=(const HtmlPageBuilder&) = delete;

    void Row(const TableRow& row);
    // The rows from here to the next call print on one page where they surely take no more than
    // half of one; otherwise they fill the page and break, the group's closing row staying with
    // the row above it. The row before a call closes its group (a subtotal): it takes no row number.
    void StartGroup();
    // The document, with the foot rows, foot items and notes of `page`; throws suite::Error when
    // the rows kept aside cannot be written or read.
    void Finish(const TablePage& page, std::ostream& out);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
// A number cell as printed: the stored value kept for a workbook, shown with `digits` decimals
// and thousands separators (digits < 0: as stored).
TableCell NumberCell(const std::string& stored, int digits);

// Letters, digits, '-' and '_' only (others become '_', at most 40), so that data never steers a
// path.
std::string SafeNamePart(const std::string& text);
// A new file in the folder, created when missing: stem, a counter and the sanitised name part;
// never one that exists. An empty folder throws suite::Error.
std::filesystem::path NewOutputPath(const std::string& folder, const std::string& stem, const std::string& namePart,
                                    const std::string& extension);
// What a person is told after a print, preview or export: the file, named inside its folder.
std::string WrittenNotice(const std::filesystem::path& path);

}  // namespace suite
