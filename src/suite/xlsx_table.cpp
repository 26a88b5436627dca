/*
 * Writes a TablePage as a workbook of one sheet with libxlsxwriter. WriteWorkbook moves down the
 * sheet with one row counter, which WriteRows takes by reference and advances: title, items, head,
 * body, then notes. Formats makes the cell formats and shares one among cells that look alike. The
 * library puts the file together when the workbook is closed, so the result of that call decides
 * whether the export succeeded.
 */
#include "xlsx_table.h"

#include <xlsxwriter.h>

#include <cstdlib>
#include <map>
#include <tuple>

#include "decimal.h"
#include "error.h"

namespace suite {
namespace {

// Colour values keep red in the low byte; the workbook wants 0xRRGGBB.
lxw_color_t Rgb(long colour) {
    // Swaps the outer bytes and keeps the middle one: 0x112233 becomes 0x332211.
    return static_cast<lxw_color_t>(((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF));
}

class Formats {
public:
    explicit Formats(lxw_workbook* book) : book_(book) {}

    lxw_format* For(const TableCell& cell, bool caption, bool numeric) {
        // In the key, -2 stands for a cell not written as a number and -1 for a colour that is not
        // set, so neither mixes with a real value.
        Key key{caption || cell.bold, numeric ? cell.digits : -2, cell.backColor.value_or(-1),
                cell.foreColor.value_or(-1), cell.fontSize, static_cast<int>(cell.align)};
        // A cell with nothing special gets no format at all, which the library takes as its
        // default.
        if (std::get<0>(key) == false && std::get<1>(key) < 0 && std::get<2>(key) < 0 && std::get<3>(key) < 0 &&
            cell.fontSize == 0 && cell.align == CellAlign::Default)
            return nullptr;
        // A reference to the map's slot, so the assignment below also stores the new format. The
        // workbook owns the formats and frees them when it closes.
        lxw_format*& f = formats_[key];
        if (f) return f;
        f = workbook_add_format(book_);
        if (caption || cell.bold) format_set_bold(f);
        // 2 digits give the format 0.00 and 0 digits a plain 0.
        if (numeric && cell.digits >= 0)
            format_set_num_format(
                f, cell.digits == 0 ? "0" : ("0." + std::string(static_cast<size_t>(cell.digits), '0')).c_str());
        if (cell.backColor) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, Rgb(*cell.backColor));
        }
        if (cell.foreColor) format_set_font_color(f, Rgb(*cell.foreColor));
        if (cell.fontSize > 0) format_set_font_size(f, cell.fontSize);
        switch (cell.align) {
            case CellAlign::Left: format_set_align(f, LXW_ALIGN_LEFT); break;
            case CellAlign::Center: format_set_align(f, LXW_ALIGN_CENTER); break;
            case CellAlign::Right: format_set_align(f, LXW_ALIGN_RIGHT); break;
            case CellAlign::Default: break;
        }
        return f;
    }

private:
    using Key = std::tuple<bool, int, long, long, int, int>;
    lxw_workbook* book_;
    std::map<Key, lxw_format*> formats_;
};

void WriteRows(lxw_worksheet* sheet, Formats& formats, const std::vector<TableRow>& rows, bool caption,
               lxw_row_t& r) {
    for (const TableRow& row : rows) {
        for (size_t i = 0; i < row.size(); ++i) {
            const TableCell& cell = row[i];
            // A merged range already fills this place. The index still advances, so later cells
            // keep their columns.
            if (cell.covered) continue;
            lxw_col_t c = static_cast<lxw_col_t>(i);
            // The flag alone is not enough: a text that does not parse as a number is written as a
            // string.
            bool numeric = cell.number && !caption && Decimal::Parse(cell.text).has_value();
            lxw_format* format = formats.For(cell, caption, numeric);
            if (cell.colSpan > 1 || cell.rowSpan > 1) {
                // The range is merged with an empty text, and its first cell is then written again
                // below, which lets it hold a real number.
                worksheet_merge_range(sheet, r, c, static_cast<lxw_row_t>(r + cell.rowSpan - 1),
                                      static_cast<lxw_col_t>(c + cell.colSpan - 1), "", format);
            }
            if (numeric)
                worksheet_write_number(sheet, r, c, std::strtod(cell.text.c_str(), nullptr), format);
            else if (!cell.text.empty())
                worksheet_write_string(sheet, r, c, cell.text.c_str(), format);
            else if (format)
                worksheet_write_blank(sheet, r, c, format);
        }
        ++r;
    }
}

}  // namespace

void WriteWorkbook(const TablePage& page, const std::string& path, const std::string& sheetName) {
    lxw_workbook* book = workbook_new(path.c_str());
    if (!book) throw Error(75, "无法创建文件: " + path);
    lxw_worksheet* sheet = workbook_add_worksheet(book, sheetName.c_str());
    Formats formats(book);
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    lxw_row_t r = 0;
    if (!page.title.empty()) worksheet_write_string(sheet, r++, 0, page.title.c_str(), bold);
    for (const auto& [caption, text] : page.items) {
        worksheet_write_string(sheet, r, 0, caption.c_str(), bold);
        if (!text.empty()) worksheet_write_string(sheet, r, 1, text.c_str(), nullptr);
        ++r;
    }
    // Leaves a blank row before the table, but only if something stands above it.
    if (r > 0) ++r;
    WriteRows(sheet, formats, page.head, true, r);
    WriteRows(sheet, formats, page.body, false, r);
    // Advances before writing, so one blank row separates the notes from the body.
    for (const std::string& t : page.notes) worksheet_write_string(sheet, ++r, 0, t.c_str(), nullptr);
    for (size_t i = 0; i < page.widths.size(); ++i) {
        lxw_col_t c = static_cast<lxw_col_t>(i);
        lxw_row_col_options hidden{};
        hidden.hidden = 1;
        // A width of zero or less hides the column; otherwise 1120, for example, becomes 10
        // character widths.
        if (page.widths[i] <= 0)
            worksheet_set_column_opt(sheet, c, c, LXW_DEF_COL_WIDTH, nullptr, &hidden);
        else
            worksheet_set_column(sheet, c, c, page.widths[i] / 112.0, nullptr);
    }
    // Closing also frees the workbook, even when it fails, so neither the book nor its sheet may
    // be used after this.
    lxw_error err = workbook_close(book);
    if (err != LXW_NO_ERROR) throw Error(75, "导出失败: " + std::string(lxw_strerror(err)));
}

}  // namespace suite
