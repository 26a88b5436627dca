// The flexible grid: a table of text cells whose first rows and columns may be fixed caption
// cells, with per-column formats, widths and alignments, cell colours and fonts, merging of equal
// neighbours, subtotal rows, hidden rows, paste of tab-separated text and saving as a workbook.
//
// Rows and columns count from 0. Cells keep the text written (TextMatrix); formats, colours,
// merging, widths and fonts shape only what is shown (Text, Draw, renderings). A row or column
// outside the grid throws suite::Error. The module's writes raise no event; a person's clicks,
// double clicks and cell edits (User*) do.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "suite/base/compact_text.h"
#include "suite/controls/packed_row.h"
#include "suite/controls/row_blocks.h"
#include "suite/files/html_table.h"

namespace suite {

class Recordset;
class FieldValue;
class SqlRow;

// Settings of Cell(), by the numbers the module passes.
enum GridCellSetting {
    gridCellText = 0,
    gridCellAlignment = 2,
    gridCellBackColor = 6,
    gridCellForeColor = 7,
    gridCellFontSize = 12,
    gridCellFontBold = 13,
};

// Alignments of ColAlignment, FixedAlignment and gridCellAlignment: left, centre or right, each
// top, centre or bottom; 9 is the general alignment (numbers right, texts left).
enum GridAlignment {
    gridAlignLeftTop = 0, gridAlignLeftCenter = 1, gridAlignLeftBottom = 2,
    gridAlignCenterTop = 3, gridAlignCenterCenter = 4, gridAlignCenterBottom = 5,
    gridAlignRightTop = 6, gridAlignRightCenter = 7, gridAlignRightBottom = 8,
    gridAlignGeneral = 9,
};

// Functions of Subtotal.
enum GridSubtotal { gridSubtotalClear = 1, gridSubtotalSum = 2, gridSubtotalCount = 4, gridSubtotalAverage = 5,
                    gridSubtotalMax = 6, gridSubtotalMin = 7 };

// MergeCells: 0 nothing merges; any other mode merges equal, non-empty neighbours in the columns
// flagged with MergeCol and the rows flagged with MergeRow.
enum GridMerge { gridMergeNever = 0, gridMergeFree = 1 };

struct FlexGridEvents {
    std::function<void()> Click;
    std::function<void()> DblClick;
    // A cell's content was changed by the person (row, column).
    std::function<void(int, int)> CellChanged;
};

class FlexGrid {
public:
    FlexGridEvents events;

    // ---- shape ----
    int Rows() const { return static_cast<int>(cells_.size()); }
    void SetRows(int rows);  // new rows are empty; rows cut off are gone
    int Cols() const { return static_cast<int>(columns_.size()); }
    void SetCols(int cols);
    int FixedRows() const { return fixedRows_; }
    void SetFixedRows(int rows);
    int FixedCols() const { return fixedCols_; }
    void SetFixedCols(int cols);
    // Empties every cell (texts, colours, fonts); the shape, column settings and flags stay.
    void Clear();
    // Binds a row set: its fields from column FixedCols on with their names as captions in row 0,
    // one row per record below; column data types from the fields. Column settings start afresh.
    void SetDataSource(const Recordset& rows);
    // Appends a row whose cells take the tab-separated texts from column 0 on.
    void AddItem(const std::string& tabSeparated);
    // Appends an empty row and fills it from a row being read (a NULL stays NULL).
    void AppendValues(const SqlRow& values);
    // A row's cells as the grid keeps them, `width` of them (NULL stays NULL), with `room` bytes
    // over for texts written to it later.
    using Cells = PackedRow;
    static Cells CellsOf(const SqlRow& values, int width, std::size_t room = 0);
    // Rows put in among the rows in one pass: rows[i] goes before row before[i] of the grid as it
    // stands (Rows() appends); `before` does not decrease.
    void InsertRows(const std::vector<int>& before, std::vector<Cells> rows);
    // A row's cells written at once (cells past `cells` empty), its looks kept: a row written
    // cell by cell moves the texts after each cell along.
    void SetRowCells(int row, Cells cells);
    void RemoveItem(int row);
    // Moves a column, with its cells and settings, to a position.
    void MoveColumn(int col, int position);

    // ---- current cell and selection ----
    int Row() const { return row_; }
    void SetRow(int row);  // the selection shrinks to the current cell
    int Col() const { return col_; }
    void SetCol(int col);
    int RowSel() const { return rowSel_; }
    void SetRowSel(int row);
    int ColSel() const { return colSel_; }
    void SetColSel(int col);
    // Pastes tab-separated text, one line per row, from the current cell on: into the selection
    // when one spans more than the current cell, else up to the grid's last row and column.
    // Returns the rows written.
    int Paste(const std::string& text);

    // ---- cells ----
    std::string TextMatrix(int row, int col) const;
    void SetTextMatrix(int row, int col, const std::string& text);
    // The current cell as shown, and writing it.
    std::string Text() const { return DisplayText(row_, col_); }
    void SetText(const std::string& text) { SetTextMatrix(row_, col_, text); }
    // A cell as shown: its combo entry's text, or a number in its format.
    std::string DisplayText(int row, int col) const;
    // Whether the cell came NULL from a bound row set and has not been written since.
    bool CellIsNull(int row, int col) const;
    void SetCellNull(int row, int col);

    // Writes a setting over the range of cells (either corner first).
    void SetCell(int setting, int row1, int col1, int row2, int col2, long value);
    void SetCell(int setting, int row1, int col1, int row2, int col2, const std::string& text);
    // A setting of one cell: colours and font size 0 when unset, bold 1 or 0, alignment 9 unset.
    long Cell(int setting, int row, int col) const;
    std::optional<long> CellBackColor(int row, int col) const;
    std::optional<long> CellForeColor(int row, int col) const;
    bool CellFontBold(int row, int col) const;

    // ---- columns and rows ----
    int ColWidth(int col) const;  // twips; 0 hides the column
    void SetColWidth(int col, int twips);
    int RowHeight(int row) const;
    void SetRowHeight(int row, int twips);
    const std::string& ColFormat(int col) const;
    void SetColFormat(int col, const std::string& format);
    int ColDataType(int col) const;  // the field type numbers of database.h
    void SetColDataType(int col, int type);
    int ColAlignment(int col) const;
    void SetColAlignment(int col, int alignment);
    int FixedAlignment(int col) const;
    void SetFixedAlignment(int col, int alignment);
    // Entries "#key;text" (or plain "text") separated by "|"; a leading "|" lets the person type
    // any text. The cell keeps the key and shows the text.
    const std::string& ColComboList(int col) const;
    void SetColComboList(int col, const std::string& list);
    bool RowHidden(int row) const;
    void SetRowHidden(int row, bool hidden);

    // ---- merging ----
    int MergeCells() const { return mergeCells_; }
    void SetMergeCells(int mode) { mergeCells_ = mode; }
    bool MergeCol(int col) const;
    void SetMergeCol(int col, bool merge);
    bool MergeRow(int row) const;
    void SetMergeRow(int row, bool merge);

    // ---- subtotals ----
    // 0: a subtotal row stands below its run of rows, 1: above it.
    int SubtotalPosition = 0;
    // For each run of data rows with equal text in groupCol (a negative groupCol: all data rows),
    // a subtotal row with the caption (empty: the group's text) in groupCol and the function's
    // value over totalCol in totalCol, shown in the format; its cells get the back colour. A run's
    // subtotal row of the same group column is reused, so several total columns share it.
    // gridSubtotalClear removes every subtotal row.
    void Subtotal(int function, int groupCol = -1, int totalCol = 0, const std::string& format = {},
                  std::optional<long> backColor = std::nullopt, const std::string& caption = {});
    bool IsSubtotal(int row) const;

    // ---- kept for the window's layout only ----
    bool Editable = false;  // whether the person may edit cells
    int DisplaySetting = 0;
    bool Visible = true;
    int Height = 0;
    int Width = 0;
    std::string ToolTipText;

    // ---- renderings ----
    // The grid as a table page: shown rows (hidden rows left out) and columns (width 0 left out
    // unless keepHiddenColumns: a workbook keeps them, hidden), texts as shown, spans of merged
    // cells, colours and fonts; the fixed rows are the caption rows. withFixed false leaves the
    // fixed rows and columns out.
    TablePage ToPage(bool withFixed, bool keepHiddenColumns = false) const;
    // The given rows and columns in the given order (rows below FixedRows as caption rows),
    // merged and styled as ToPage does; hidden rows are taken when named.
    TablePage PageOf(const std::vector<int>& rows, const std::vector<int>& cols) const;
    // A body cell of the column holding the stored text as PageOf renders it, by the column's
    // type, format and alignment alone: for rows read past the grid.
    TableCell ColumnCell(int col, const std::string& stored) const;
    // Writes the grid as an .xlsx workbook at the path the caller names, whatever the file type
    // asked for. Throws suite::Error when the file cannot be written.
    void SaveGrid(const std::string& path, int fileType, bool withFixedCells) const;
    // The grid as text: shown rows, each data row after its number.
    std::string Draw() const;

    // ---- a person's actions ----
    void UserClick(int row, int col);
    void UserDblClick(int row, int col);
    // A typed text or a combo entry (its key or its text) for a cell; false when the grid is not
    // editable, the cell is fixed, or the text is no entry of a closed combo list.
    bool UserEditCell(int row, int col, const std::string& text);

private:
    // What few cells carry beyond their text. Each distinct look is kept once, in looks_, by number
    // (0: the default); a row keeps the runs of its cells that have another look, so a cell is its
    // text alone and a subtotal row's colour is one run.
    struct CellLook {
        std::optional<long> back, fore;
        int fontSize = 0;
        bool bold = false;
        int align = gridAlignGeneral;
        std::string format;  // a subtotal's own format

        bool operator<(const CellLook& o) const {
            return std::tie(back, fore, fontSize, bold, align, format) <
                   std::tie(o.back, o.fore, o.fontSize, o.bold, o.align, o.format);
        }
    };
    struct LookRun {
        int first, last;     // columns
        std::uint32_t look;  // in looks_, never 0
    };
    struct ColumnInfo {
        int width = 960;
        std::string format;
        int dataType = 0;
        int alignment = gridAlignGeneral;
        int fixedAlignment = gridAlignGeneral;
        bool merge = false;
        std::string comboList;
    };
    // A body cell's text as shown: a combo entry's text, a number in the format, a date.
    static std::string ShownAs(const ColumnInfo& column, const std::string& text, const std::string& format);
    static TableCell BodyCell(const ColumnInfo& column, const std::string& stored, const std::string& shown,
                              const std::string& format, int alignment);
    struct RowInfo {
        int height = 255;
        bool hidden = false;
        bool merge = false;
        bool subtotal = false;
        int subtotalGroup = -1;
        std::vector<LookRun> looks;  // by column, apart
    };

    void CheckRow(int row) const;
    void CheckCol(int col) const;
    CellText At(int row, int col) const;
    Cells& RowAt(int row, int col);  // the row of a cell about to be written
    // A row of `cells`, or of empty cells.
    void InsertRow(int at, Cells cells = {});
    const CellLook& LookOf(int row, int col) const;
    // Gives the cells of the range the look their own look becomes after `change`.
    void ChangeLooks(int row1, int col1, int row2, int col2, const std::function<void(CellLook&)>& change);
    std::uint32_t LookNumber(const CellLook& look);
    // A row's look numbers, one per column, and back into runs.
    std::vector<std::uint32_t> RowLooks(int row) const;
    void SetRowLooks(int row, const std::vector<std::uint32_t>& looks);

    std::vector<Cells> cells_ = std::vector<Cells>(1, Cells(1));
    std::vector<RowInfo> rowInfo_ = std::vector<RowInfo>(1);
    std::vector<ColumnInfo> columns_ = std::vector<ColumnInfo>(1);
    std::vector<CellLook> looks_ = std::vector<CellLook>(1);
    std::map<CellLook, std::uint32_t> lookNumbers_ = {{CellLook{}, 0}};
    int fixedRows_ = 1;
    int fixedCols_ = 1;
    int row_ = 0, col_ = 0, rowSel_ = 0, colSel_ = 0;
    int mergeCells_ = gridMergeNever;
};

}  // namespace suite
