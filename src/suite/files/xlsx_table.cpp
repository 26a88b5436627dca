#include "suite/files/xlsx_table.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <tuple>

#include "suite/base/decimal.h"
#include "suite/base/display_text.h"
#include "suite/base/error.h"
#include "suite/files/output_file.h"
#include "suite/files/kept_rows.h"
#include "suite/files/xlsx_items.h"
#include "suite/files/xlsx_print.h"
#include "suite/files/table_writer.h"
#include "suite/base/text_encoding.h"
#include "suite/base/text_table.h"

namespace suite {
namespace {

// Colour values keep red in the low byte; the workbook wants 0xRRGGBB.
lxw_color_t Rgb(long colour) {
    return static_cast<lxw_color_t>(((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF));
}

// What a cell holds in the workbook.
enum class Kind { Text, Number, Date, DateTime };

// "YYYY-MM-DD" with an optional time "HH:MM:SS" after 'T' or a blank.
std::optional<lxw_datetime> ParseDate(const std::string& text) {
    if (!StartsWithIsoDate(text)) return std::nullopt;
    lxw_datetime d{};
    d.year = std::atoi(text.substr(0, 4).c_str());
    d.month = std::atoi(text.substr(5, 2).c_str());
    d.day = std::atoi(text.substr(8, 2).c_str());
    if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31 || d.year < 1900) return std::nullopt;
    if (text.size() >= 19) {
        d.hour = std::atoi(text.substr(11, 2).c_str());
        d.min = std::atoi(text.substr(14, 2).c_str());
        d.sec = std::atof(text.substr(17).c_str());
    }
    return d;
}

// The number a cell keeps: its stored value, else its text without thousands separators.
std::string StoredNumber(const TableCell& cell) {
    if (!cell.value.empty()) return cell.value;
    std::string digits;
    for (char c : cell.text)
        if (c != ',') digits += c;
    return digits;
}

Kind KindOf(const TableCell& cell, bool caption) {
    if (caption) return Kind::Text;
    if (cell.date) {
        std::optional<lxw_datetime> d = ParseDate(cell.text);
        if (!d) return Kind::Text;
        return d->hour == 0 && d->min == 0 && d->sec == 0 ? Kind::Date : Kind::DateTime;
    }
    if (cell.number && Decimal::Parse(StoredNumber(cell)).has_value()) return Kind::Number;
    return Kind::Text;
}

// A figure or date standing at its column's right keeps an indent's room from the text of the next
// column, which starts at its own left ("3,096.00 配件库", never "3,096.00配件库").
bool StandsApart(const TableCell& cell, bool caption, Kind kind) {
    return !caption && kind != Kind::Text && (cell.align == CellAlign::Default || cell.align == CellAlign::Right);
}

class Formats {
public:
    explicit Formats(lxw_workbook* book) : book_(book) {}

    // `wrap`: a text longer than its column breaks into lines rather than being cut off.
    lxw_format* For(const TableCell& cell, bool caption, Kind kind, bool wrap) {
        bool plain = !caption && !cell.bold && !cell.backColor && !cell.foreColor && cell.fontSize == 0 &&
                     cell.align == CellAlign::Default && !wrap;
        bool formatted = (kind == Kind::Number && cell.digits >= 0) || kind == Kind::Date || kind == Kind::DateTime;
        const bool apart = StandsApart(cell, caption, kind);
        if (plain && !formatted && !apart) return nullptr;
        // Text -2, a date -4, a date-time -5; a number its decimals.
        int digits = kind == Kind::Number ? cell.digits : -2 - static_cast<int>(kind);
        Key key{caption || cell.bold, digits, cell.backColor.value_or(-1), cell.foreColor.value_or(-1), cell.fontSize,
                static_cast<int>(cell.align), wrap};
        lxw_format*& f = formats_[key];
        if (f) return f;
        f = workbook_add_format(book_);
        if (caption || cell.bold) format_set_bold(f);
        if (kind == Kind::Number && cell.digits >= 0)
            format_set_num_format(
                f, cell.digits == 0 ? "#,##0" : ("#,##0." + std::string(static_cast<size_t>(cell.digits), '0')).c_str());
        if (kind == Kind::Date) format_set_num_format(f, "yyyy-mm-dd");
        if (kind == Kind::DateTime) format_set_num_format(f, "yyyy-mm-dd hh:mm:ss");
        if (cell.backColor) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, Rgb(*cell.backColor));
        }
        if (cell.foreColor) format_set_font_color(f, Rgb(*cell.foreColor));
        if (cell.fontSize > 0) format_set_font_size(f, cell.fontSize);
        if (wrap) format_set_text_wrap(f);
        switch (cell.align) {
            case CellAlign::Left: format_set_align(f, LXW_ALIGN_LEFT); break;
            case CellAlign::Center: format_set_align(f, LXW_ALIGN_CENTER); break;
            case CellAlign::Right: format_set_align(f, LXW_ALIGN_RIGHT); break;
            case CellAlign::Default: break;
        }
        if (apart) {
            format_set_align(f, LXW_ALIGN_RIGHT);
            format_set_indent(f, 1);
        }
        return f;
    }

private:
    using Key = std::tuple<bool, int, long, long, int, int, bool>;
    lxw_workbook* book_;
    std::map<Key, lxw_format*> formats_;
};

// A character unit of the sheet's columns is 7 pixels of 15 twips.
constexpr double kTwipsPerUnit = 105;

// A column is this much wider than its widest text.
constexpr double kPaddingUnits = 2;

// A column's units from its widest text's (`fit`) and the layout's width in twips (below 0: the
// column is hidden): -1 hidden, 0 the sheet's default width.
double ColumnUnits(double fit, int layoutTwips) {
    if (layoutTwips < 0) return -1;
    const double width = std::max(fit > 0 ? fit + kPaddingUnits : 0, layoutTwips / kTwipsPerUnit);
    return width > 0 ? std::max(width, 6.0) : 0;
}

// A text of the rows longer than this many units wraps in a column of this width; one a little
// longer (a model of forty letters and digits, measured generously) keeps one line in a column
// as wide as it, rather than take a second line it never fills.
constexpr double kWrapUnits = 40, kOneLineUnits = 46;

// Width in the sheet's character units: a wide (CJK) character takes two and a little more.
double TextUnits(const std::string& text) { return 1.1 * static_cast<double>(DisplayWidth(text)); }

// The units the value shows in: a date in its format, a number or text as shown.
double ShownUnits(const TableCell& cell, Kind kind) {
    if (kind == Kind::Date) return 10;
    if (kind == Kind::DateTime) return 19;
    return TextUnits(cell.text);
}

// What a written cell needs: the units of its column (0 for a merged cell) and its lines.
struct Written {
    double units = 0;
    int lines = 1;
};

// What a cell of one column needs. Captions always fit; long texts of the rows wrap.
Written Needs(const TableCell& cell, bool caption) {
    const Kind kind = KindOf(cell, caption);
    // A figure's indent takes part of the column's padding: its text is measured generously.
    const double units = ShownUnits(cell, kind);
    if (caption || kind != Kind::Text || units <= kOneLineUnits) return {units};
    return {kWrapUnits, static_cast<int>(std::ceil(units / kWrapUnits))};
}

// `mergedLines`: for a merged cell, the lines its text takes in the merged width.
Written WriteCell(lxw_worksheet* sheet, Formats& formats, lxw_row_t r, lxw_col_t c, const TableCell& cell,
                 bool caption, int mergedLines = 1) {
    Kind kind = KindOf(cell, caption);
    const Written needs = cell.colSpan > 1 ? Written{0, mergedLines} : Needs(cell, caption);
    const bool wrap = !caption && kind == Kind::Text && needs.lines > 1;
    lxw_format* format = formats.For(cell, caption, kind, wrap);
    if (cell.colSpan > 1 || cell.rowSpan > 1)
        worksheet_merge_range(sheet, r, c, static_cast<lxw_row_t>(r + cell.rowSpan - 1),
                              static_cast<lxw_col_t>(c + cell.colSpan - 1), "", format);
    switch (kind) {
        case Kind::Number: worksheet_write_number(sheet, r, c, std::strtod(StoredNumber(cell).c_str(), nullptr), format); break;
        case Kind::Date:
        case Kind::DateTime: {
            lxw_datetime d = *ParseDate(cell.text);
            worksheet_write_datetime(sheet, r, c, &d, format);
            break;
        }
        case Kind::Text:
            if (!cell.text.empty())
                worksheet_write_string(sheet, r, c, EscapedText(cell.text, true).c_str(), format);
            else if (format)
                worksheet_write_blank(sheet, r, c, format);
    }
    return needs;
}

class Sheet {
public:
    Sheet(lxw_worksheet* sheet, Formats& formats) : sheet_(sheet), formats_(formats) {}

    void Rows(const std::vector<TableRow>& rows, bool caption) {
        for (const TableRow& row : rows) {
            for (size_t i = 0; i < row.size(); ++i)
                if (!row[i].covered) Cell(i, row[i], caption);
            NextRow();
        }
    }

    // Captions and values side by side in the table's columns (`columns`: their units), spanning
    // what they need (xlsx_items.h). A caption stands right, its value left, so that the two read
    // together in columns made wide for the table.
    void Items(const std::vector<PageItem>& items, const std::vector<double>& columns, const SheetPrint& print) {
        std::vector<std::pair<double, double>> units;
        for (const PageItem& item : items)
            units.emplace_back(TextUnits(item.caption) + kPaddingUnits,
                               ShownUnits(item.value, KindOf(item.value, false)) + kPaddingUnits);
        const auto [from, to] = ItemColumnRange(print, units, columns);
        const std::vector<ItemPlace> places = PlaceItems(units, columns, from, to);
        const lxw_row_t first = r_;
        for (size_t i = 0; i < items.size(); ++i) {
            const ItemPlace& at = places[i];
            while (r_ < first + at.row) NextRow();
            TableCell caption;
            caption.bold = true;
            caption.text = items[i].caption;
            caption.colSpan = static_cast<int>(at.captionSpan);
            caption.align = CellAlign::Right;  // beside its value, however wide the column
            Cell(at.caption, caption, true);
            TableCell value = items[i].value;
            if (value.align == CellAlign::Default) value.align = CellAlign::Left;
            value.colSpan = static_cast<int>(at.valueSpan);
            Cell(at.value, value, false, at.valueLines);
        }
        if (!items.empty()) NextRow();
    }

    void Text(const std::string& text, lxw_format* format) {
        worksheet_write_string(sheet_, r_++, 0, EscapedText(text, true).c_str(), format);
    }
    void Skip() { ++r_; }
    lxw_row_t Row() const { return r_; }
    const std::vector<double>& Widths() const { return widths_; }

private:
    void Cell(size_t column, const TableCell& cell, bool caption, int mergedLines = 1) {
        const Written w = WriteCell(sheet_, formats_, r_, static_cast<lxw_col_t>(column), cell, caption, mergedLines);
        if (widths_.size() <= column) widths_.resize(column + 1, 0);
        widths_[column] = std::max(widths_[column], w.units);
        lines_ = std::max(lines_, w.lines);
    }
    // A row with wrapped text is as high as its lines, whatever program opens the sheet.
    void NextRow() {
        constexpr double kLinePoints = 15;
        if (lines_ > 1) worksheet_set_row(sheet_, r_, kLinePoints * lines_, nullptr);
        lines_ = 1;
        ++r_;
    }

    lxw_worksheet* sheet_;
    Formats& formats_;
    lxw_row_t r_ = 0;
    int lines_ = 1;  // of the row being written
    std::vector<double> widths_;
};

// The sheet's columns in order: those that name a row first (a spreadsheet program repeats only
// adjoining columns from the first on every page), then the others, each group in the table's
// order. Where a caption spans columns the table's order stays.
std::vector<size_t> SheetOrder(const TablePage& page, size_t columns, size_t& keys, size_t& titles) {
    std::vector<size_t> named = page.keys, order;
    if (page.numberColumn || named.empty()) named.push_back(0);
    keys = 0;
    for (size_t c = 0; c < columns; ++c)
        if (std::find(named.begin(), named.end(), c) != named.end()) order.push_back(c), ++keys;
    for (size_t c = 0; c < columns; ++c)
        if (std::find(page.names.begin(), page.names.end(), c) != page.names.end() &&
            std::find(order.begin(), order.end(), c) == order.end())
            order.push_back(c);
    titles = order.size();
    for (size_t c = 0; c < columns; ++c)
        if (std::find(order.begin(), order.end(), c) == order.end()) order.push_back(c);
    for (const TableRow& row : page.head)
        for (const TableCell& cell : row)
            if (cell.colSpan > 1) {
                std::iota(order.begin(), order.end(), 0);
                keys = titles = 1;
                return order;
            }
    return order;
}

void SetPaper(lxw_worksheet* sheet, const PageSetup& setup) {
    static const std::map<std::string, uint8_t> papers{{"A3", 8}, {"A4", 9}, {"A5", 11}, {"B5", 13},
                                                       {"Letter", 1}, {"Legal", 5}};
    auto found = papers.find(setup.paper);
    worksheet_set_paper(sheet, found == papers.end() ? 9 : found->second);
    if (setup.landscape) worksheet_set_landscape(sheet);
    constexpr double kInch = 25.4;
    // The page number stands in a band inside the bottom margin, as far from the edge as the lines
    // (a millimetre more: the program sets the text's foot on the footer's margin).
    worksheet_set_margins(sheet, setup.left / kInch, setup.right / kInch, setup.top / kInch,
                          (setup.bottom + kHeadBandMm) / kInch);
    lxw_header_footer_options footer{};
    footer.margin = (setup.bottom + 1) / kInch;
    worksheet_set_footer_opt(sheet, "&C第 &P 页 共 &N 页", &footer);
}

// Writes the sheet once all its rows are known: the rows are kept aside as they come (kept_rows.h),
// so that the columns are as wide as their texts, those empty in every row known, and the items
// placed where the sheet prints them whole (xlsx_print.h).
class WorkbookWriter : public TableWriter {
public:
    // `streamed`: a list of any length, written to the file row by row (its rows merge no cells
    // downwards, which a row written out at once could not take).
    WorkbookWriter(const TablePage& frame, const std::string& path, const std::string& sheetName, bool streamed)
        : file_(path), sheetName_(sheetName), frame_(frame), numbered_(frame.numberColumn), streamed_(streamed) {
        frame_.body.clear();
        size_t columns = 0;
        for (const TableRow& row : frame.head) columns = std::max(columns, row.size());
        order_ = SheetOrder(frame, columns, keys_, titles_);
        TakeFits(Reordered(frame.head), true);
    }
    ~WorkbookWriter() override {
        // Abandoned (a read failed): nothing is written, the temporary file goes with file_.
        if (book_) lxw_workbook_free(book_);
    }

    void Row(const TableRow& given) override {
        TableRow row = Reordered(given);
        // A row's own number stands apart from the code beside it rather than run into it.
        if (numbered_ && !row.empty() && row[0].align == CellAlign::Default) row[0].align = CellAlign::Center;
        TakeFits({row}, false);
        if (everyRow_.size() < row.size()) everyRow_.resize(row.size(), kept_.Count() == 0);
        for (size_t c = 0; c < everyRow_.size(); ++c)
            everyRow_[c] = everyRow_[c] && c < row.size() &&
                           (row[c].covered || row[c].text.find_first_not_of(" \t") != std::string::npos);
        kept_.Put(row);
    }

    void Finish(const TablePage& page) override {
        const std::vector<TableRow> foot = Reordered(page.foot);
        TakeFits(foot, false);
        const SheetPrint print = PlanSheetPrint(page.setup, Columns(fits_, page.widths),
                                                kept_.Count() > 0 ? &filled_ : nullptr, keys_, titles_, &everyRow_);
        lxw_workbook_options options{};
        options.constant_memory = streamed_ ? LXW_TRUE : LXW_FALSE;
        book_ = workbook_new_opt(file_.Temporary().c_str(), &options);
        if (!book_) file_.Fail(ENOMEM);
        sheet_ = workbook_add_worksheet(book_, sheetName_.c_str());
        Formats formats(book_);
        Sheet out(sheet_, formats);
        lxw_format* bold = workbook_add_format(book_);
        format_set_bold(bold);
        if (!frame_.title.empty()) out.Text(frame_.title, bold);
        out.Items(frame_.items, ItemColumns(print.units), print);
        if (out.Row() > 0) out.Skip();
        const lxw_row_t firstCaption = out.Row();
        out.Rows(Reordered(frame_.head), true);
        if (!frame_.head.empty()) worksheet_repeat_rows(sheet_, firstCaption, out.Row() - 1);
        kept_.Each([&](const TableRow& row) { out.Rows({row}, false); });
        out.Rows(foot, false);
        if (!page.footItems.empty()) {
            out.Skip();
            out.Items(page.footItems, ItemColumns(print.units), print);
        }
        if (!page.notes.empty()) out.Skip();
        for (const std::string& t : page.notes) out.Text(t, nullptr);
        SetColumns(print.units, out.Widths());
        SetPaper(sheet_, page.setup);
        if (print.oneWide) {
            worksheet_fit_to_pages(sheet_, 1, 0);
        } else {
            worksheet_set_print_scale(sheet_, print.scale);
            worksheet_repeat_columns(sheet_, 0, static_cast<lxw_col_t>(print.repeated - 1));
            lxw_col_t lastBand[] = {static_cast<lxw_col_t>(print.lastBand), 0};
            if (print.lastBand > 0) worksheet_set_v_pagebreaks(sheet_, lastBand);
        }
        errno = 0;
        const lxw_error err = workbook_close(book_);
        const int error = errno;
        book_ = nullptr;
        if (err != LXW_NO_ERROR) file_.Fail(error);
        file_.Keep();
    }

private:
    // Per sheet column its units (ColumnUnits), from its texts' `fits` and the layout's widths in
    // the table's order (0 or less: hidden).
    std::vector<double> Columns(const std::vector<double>& fits, const std::vector<int>& layout) const {
        std::vector<double> units(std::max(fits.size(), layout.size()), 0);
        for (size_t i = 0; i < units.size(); ++i) {
            const size_t from = i < order_.size() ? order_[i] : i;
            const int twips = from >= layout.size() ? 0 : layout[from] <= 0 ? -1 : layout[from];
            units[i] = ColumnUnits(i < fits.size() ? fits[i] : 0, twips);
        }
        return units;
    }
    // The same as the items take them: 0 for a hidden column, the default's units for the default.
    static std::vector<double> ItemColumns(std::vector<double> units) {
        for (double& u : units) u = u < 0 ? 0 : u == 0 ? LXW_DEF_COL_WIDTH : u;
        return units;
    }
    // The widths planned; past the table's columns, those its items took.
    void SetColumns(const std::vector<double>& units, const std::vector<double>& written) {
        for (size_t i = 0; i < std::max(units.size(), written.size()); ++i) {
            const lxw_col_t c = static_cast<lxw_col_t>(i);
            const double u = i < units.size() ? units[i] : ColumnUnits(written[i], 0);
            if (u < 0) {
                lxw_row_col_options hidden{};
                hidden.hidden = 1;
                worksheet_set_column_opt(sheet_, c, c, LXW_DEF_COL_WIDTH, nullptr, &hidden);
            } else if (u > 0) {
                worksheet_set_column(sheet_, c, c, u, nullptr);
            }
        }
    }
    // What the rows' texts need, per sheet column, as writing them will take it; which columns
    // the rows (not the captions) show something in.
    void TakeFits(const std::vector<TableRow>& rows, bool caption) {
        for (const TableRow& row : rows)
            for (size_t c = 0; c < row.size(); ++c) {
                if (row[c].covered) continue;
                if (fits_.size() <= c) fits_.resize(c + 1, 0), filled_.resize(c + 1, false);
                if (!caption && row[c].text.find_first_not_of(" \t") != std::string::npos)
                    for (size_t k = c; k < c + static_cast<size_t>(std::max(row[c].colSpan, 1)); ++k)
                        if (k < filled_.size()) filled_[k] = true;
                if (row[c].colSpan > 1) continue;
                fits_[c] = std::max(fits_[c], Needs(row[c], caption).units);
            }
    }

    // The rows' cells in the sheet's order.
    TableRow Reordered(const TableRow& row) const {
        TableRow out;
        for (size_t from : order_) out.push_back(from < row.size() ? row[from] : TableCell());
        for (size_t c = order_.size(); c < row.size(); ++c) out.push_back(row[c]);
        return out;
    }
    std::vector<TableRow> Reordered(const std::vector<TableRow>& rows) const {
        std::vector<TableRow> out;
        for (const TableRow& row : rows) out.push_back(Reordered(row));
        return out;
    }

    OutputFile file_;
    std::string sheetName_;
    TablePage frame_;  // without its body
    bool numbered_, streamed_;
    std::vector<size_t> order_;  // per sheet column, the table's column it shows
    size_t keys_ = 1, titles_ = 1;
    std::vector<double> fits_;
    std::vector<bool> filled_;  // per sheet column: a row shows something in it
    std::vector<bool> everyRow_;  // per sheet column: every row shows something in it
    KeptRows kept_;
    lxw_workbook* book_ = nullptr;
    lxw_worksheet* sheet_ = nullptr;
};

}  // namespace

std::unique_ptr<TableWriter> OpenWorkbookWriter(const TablePage& frame, const std::filesystem::path& path,
                                                const std::string& sheetName) {
    return std::make_unique<WorkbookWriter>(frame, path.string(), sheetName, true);
}

void WriteWorkbook(const TablePage& page, const std::string& path, const std::string& sheetName) {
    WorkbookWriter writer(page, path, sheetName, false);
    for (const TableRow& row : page.body) writer.Row(row);
    writer.Finish(page);
}

}  // namespace suite
