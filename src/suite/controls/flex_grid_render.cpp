// What the flexible grid shows: table pages for renderings and workbooks, and text for the console.
#include "suite/db/database.h"
#include "suite/base/decimal.h"
#include "suite/base/display_text.h"
#include "suite/controls/flex_grid.h"
#include "suite/base/number_format.h"
#include "suite/base/text_table.h"
#include "suite/files/xlsx_table.h"

namespace suite {
namespace {

CellAlign AlignOf(int alignment) {
    if (alignment >= gridAlignLeftTop && alignment <= gridAlignLeftBottom) return CellAlign::Left;
    if (alignment >= gridAlignCenterTop && alignment <= gridAlignCenterBottom) return CellAlign::Center;
    if (alignment >= gridAlignRightTop && alignment <= gridAlignRightBottom) return CellAlign::Right;
    return CellAlign::Default;
}

// A date column, or a date text ("YYYY-MM-DD" with or without a time) in any column.
bool DateCell(int type, const std::string& text) {
    return StartsWithIsoDate(text) && (type == adDate || type == adDBTimeStamp || text.size() == 10 || text.size() >= 19);
}

bool NumericType(int type) {
    FieldInfo f;
    f.type = type;
    return f.IsNumeric() || type == 6;
}

// Equal, non-empty neighbours of the flagged columns merge down, then those of the flagged rows
// merge across, each within its own section of rows.
void MergeSection(std::vector<TableRow>& rows, const std::vector<bool>& mergeCols, const std::vector<bool>& mergeRows) {
    for (size_t c = 0; c < mergeCols.size(); ++c) {
        if (!mergeCols[c]) continue;
        for (size_t r = 0; r < rows.size();) {
            size_t end = r + 1;
            while (end < rows.size() && !rows[r][c].text.empty() && rows[end][c].text == rows[r][c].text) {
                rows[end][c].covered = true;
                ++end;
            }
            rows[r][c].rowSpan = static_cast<int>(end - r);
            r = end;
        }
    }
    for (size_t r = 0; r < rows.size(); ++r) {
        if (!mergeRows[r]) continue;
        TableRow& row = rows[r];
        for (size_t c = 0; c < row.size();) {
            size_t end = c + 1;
            if (!row[c].covered && row[c].rowSpan == 1)
                while (end < row.size() && !row[c].text.empty() && !row[end].covered && row[end].rowSpan == 1 &&
                       row[end].text == row[c].text) {
                    row[end].covered = true;
                    ++end;
                }
            row[c].colSpan = static_cast<int>(end - c);
            c = end;
        }
    }
}

}  // namespace

// A number keeps its stored value and shows its decimals with thousands separators; a date
// shows without a time of midnight; any other text as the grid shows it.
TableCell FlexGrid::BodyCell(const ColumnInfo& column, const std::string& stored, const std::string& shown,
                             const std::string& format, int alignment) {
    CellAlign align = AlignOf(alignment);
    // A column typed by no value but given a number format holds numbers all the same; a date in
    // a column the file account typed as a number is a date.
    const bool number = Decimal::Parse(stored).has_value();
    if ((NumericType(column.dataType) && (number || !DateCell(adDate, shown))) ||
        (FormatDigits(format) >= 0 && number)) {
        TableCell cell = NumberCell(stored, FormatDigits(format));
        if (FormatDigits(format) < 0) cell.text = shown;
        cell.number = align == CellAlign::Default || align == CellAlign::Right;
        return cell;
    }
    TableCell cell(shown);
    if (DateCell(column.dataType, shown)) {
        cell.date = true;
        cell.text = column.dataType == adDate ? DisplayDateText(shown, true) : DisplayDateText(shown);
    }
    return cell;
}

TablePage FlexGrid::ToPage(bool withFixed, bool keepHiddenColumns) const {
    std::vector<int> rows, cols;
    for (int r = withFixed ? 0 : fixedRows_; r < Rows(); ++r)
        if (!RowHidden(r)) rows.push_back(r);
    for (int c = withFixed ? 0 : fixedCols_; c < Cols(); ++c)
        if (keepHiddenColumns || ColWidth(c) > 0) cols.push_back(c);
    return PageOf(rows, cols);
}

TableCell FlexGrid::ColumnCell(int col, const std::string& stored) const {
    const ColumnInfo& column = columns_.at(static_cast<size_t>(col));
    const std::string shown = ShownAs(column, stored, column.format);
    TableCell cell = BodyCell(column, stored, shown, column.format, column.alignment);
    cell.align = AlignOf(column.alignment);
    return cell;
}

TablePage FlexGrid::PageOf(const std::vector<int>& rows, const std::vector<int>& cols) const {
    TablePage page;
    std::vector<bool> mergeCols;
    for (int c : cols) {
        page.widths.push_back(ColWidth(c));
        mergeCols.push_back(mergeCells_ != gridMergeNever && MergeCol(c));
    }
    std::vector<bool> headMerge, bodyMerge;
    for (int r : rows) {
        bool fixedRow = r < fixedRows_;
        TableRow row;
        for (int c : cols) {
            const CellLook& g = LookOf(r, c);
            const ColumnInfo& column = columns_[static_cast<size_t>(c)];
            bool fixed = fixedRow || c < fixedCols_;
            int alignment = g.align != gridAlignGeneral ? g.align : fixed ? column.fixedAlignment : column.alignment;
            TableCell cell = fixed ? TableCell(DisplayText(r, c))
                                   : BodyCell(column, At(r, c).Str(), DisplayText(r, c),
                                              g.format.empty() ? column.format : g.format, alignment);
            cell.align = AlignOf(alignment);
            cell.backColor = g.back;
            cell.foreColor = g.fore;
            cell.bold = g.bold;
            cell.fontSize = g.fontSize;
            row.push_back(std::move(cell));
        }
        bool merge = mergeCells_ != gridMergeNever && MergeRow(r);
        (fixedRow ? page.head : page.body).push_back(std::move(row));
        (fixedRow ? headMerge : bodyMerge).push_back(merge);
    }
    MergeSection(page.head, mergeCols, headMerge);
    MergeSection(page.body, mergeCols, bodyMerge);
    return page;
}

void FlexGrid::SaveGrid(const std::string& path, int, bool withFixedCells) const {
    TablePage page = ToPage(withFixedCells, true);
    page.setup.landscape = true;  // a grid runs wide, as a list does
    WriteWorkbook(page, path, "Sheet1");
}

std::string FlexGrid::Draw() const {
    std::vector<std::vector<std::string>> table;
    for (int r = 0; r < Rows(); ++r) {
        if (RowHidden(r)) continue;
        std::vector<std::string> cells{r < fixedRows_ ? std::string() : std::to_string(r)};
        for (int c = 0; c < Cols(); ++c)
            if (ColWidth(c) > 0) cells.push_back(DisplayText(r, c));
        table.push_back(std::move(cells));
    }
    return DrawTextTable(table);
}

}  // namespace suite
