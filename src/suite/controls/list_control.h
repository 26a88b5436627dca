// The list control: one page of rows under a caption row, with a mark column, columns laid out
// by a column-set layout, number formats, editable columns, its own locate dialog, print,
// preview and export, and its body as a flexible grid on the same cells.
//
// Rows are addressed as in a grid: row 0 is the caption row, data rows are 1 to RowCount() - 1.
// Columns are the row set's fields in their order (the module's selects put the mark column
// `selcol` first); of two fields of one name the first counts for ColIndex and RowXml. Cells keep
// the stored, unformatted text; formats and merging shape renderings only. A row or column
// outside the list throws suite::Error.
//
// The module's writes raise no event. A person's double clicks, row choices, marks and cell
// edits (User*) raise the list's events, as does a row found by the locate dialog.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include <pugixml.hpp>

#include "suite/controls/control_site.h"
#include "suite/db/database.h"
#include "suite/controls/flex_grid.h"

namespace suite {

struct FormAction;

inline constexpr const char* kMarkColumn = "selcol";
inline constexpr const char* kMarked = "Y";

struct ListEvents {
    std::function<void()> RowDblClick;
    std::function<void()> RowChange;
    // A person marked (flag -1) or unmarked (0) a row.
    std::function<void(int16_t, int)> RowCheckChange;
    // A person is about to edit a cell of the current row; a cancel other than 0 refuses the edit.
    std::function<void(int16_t&)> BeforeCellEdit;
    // A person edited a cell (row, column, value&, previous); the value handed back is kept.
    std::function<void(int, int, std::string&, const std::string&)> AfterCellEdit;
};

// Where the members are defined, by group (the files beside this header):
//   list_control.cpp         — rows, layout, formats, cells and marks
//   list_control_render.cpp  — print, preview, export and the console's drawing
//   list_control_user.cpp    — the person's acts (User*) and FindRow
//   list_control_actions.cpp — Act: the console's actions
class ListControl {
public:
    ListControl() { body_.SetCols(0); }  // the caption row alone until rows are bound

    ListEvents events;

    void SetSite(const ControlSite& site) { site_ = site; }
    const ControlSite& Site() const { return site_; }

    // ---- set-up, written before rows are bound; kept as written ----
    bool ListInitFlag = false;
    int ListInitMode = 0;
    int ListDataMode = 0;
    int32_t TotalCount = 0;
    bool TotalCountExact = true;  // false: TotalCount is a bound the rows go past ("1,000+")
    std::string ListTitle;
    // The title and "共N条" (or "共1,000+条"), as a list's first line shows them.
    std::string TitleLine() const;

    // ---- rows and layout ----
    // Shows the rows (marks, colours and hidden rows of the page before are gone); the current
    // row becomes the first data row. The row set is handed back as it came.
    void SetRecordset(Recordset& rows);
    // The same for the rows of a query, taken in as they are read: a large list is held once, in
    // the list. A query that fails before its first row leaves the list as it was.
    // `eachRow`, when given, sees every row as it is taken in.
    void ShowQuery(Connection& conn, const std::string& sql, const Params& params = {},
                   const Connection::SqlRowSink& eachRow = {});
    // The same for rows read already, in list order, under the columns of `fields` as the read
    // announced them (TypeColumnsFrom then types the computed columns).
    void ShowRows(const std::vector<FieldInfo>& fields, std::vector<FlexGrid::Cells> rows);
    // Rows put in among the list's rows in one pass: rows[i] goes before list row before[i]
    // (RowCount() appends); `before` does not decrease.
    void InsertRows(const std::vector<int>& before, std::vector<FlexGrid::Cells> rows);
    // Columns that no value has typed yet take the types that the values of later rows gave
    // (`fields` as a read of those rows returns them).
    void TypeColumnsFrom(const std::vector<FieldInfo>& fields);
    // A row set over all rows of the query, for totals.
    void SetTotalRecordset(Recordset& rows) { totals_ = rows; }
    const Recordset& TotalRecordset() const { return totals_; }
    // ColSet elements (cFieldName, cCaption, bShow, iWidth, iOrder, CanModify, ReferType,
    // cPointBit): which columns show, in which order, captions, widths and editability. A field
    // missing from the layout is shown with its name after the laid-out ones. Kept for later row
    // sets; malformed text throws suite::Error.
    void SetColumnLayout(const std::string& layoutXml);
    // "0." + n zeros, "0.00": display only. Kept by field key for later row sets and layouts.
    void SetColumnFormat(const std::string& fieldKey, const std::string& format);
    std::string ColumnFormat(const std::string& fieldKey) const;
    void RefreshList();

    int RowCount() const { return body_.Rows(); }
    int ColCount() const { return body_.Cols(); }
    int CurrentRow() const { return current_; }
    // A row outside 0..RowCount() - 1 throws; row 0 is taken (the batch loops start there).
    void SetCurrentRow(int row);

    // Row 0 gives the captions. Writing row 0 sets a caption.
    std::string CellText(int row, int col) const;
    void SetCellText(int row, int col, const std::string& text);
    // The cell as shown (its format applied).
    std::string ShownText(int row, int col) const;
    int ColIndex(const std::string& fieldKey) const;  // without regard to case; -1 when none
    std::string ColKey(int col) const;
    bool ColShown(int col) const;
    bool ColCanModify(int col) const;
    // Shown columns in display order.
    std::vector<int> ShownColumns() const;

    // One z:row with every column of the row (a NULL cell as no attribute, an empty text as "")
    // in the voucher-document format.
    void RowXml(int row, pugi::xml_document& out) const;
    std::string RowXml(int row) const;

    int MarkColumn() const { return ColIndex(kMarkColumn); }
    bool IsMarked(int row) const;
    // Every data row marked or cleared; no event.
    void SelectAll();
    void SelectNone();

    // The list's own locate dialog: a column and a text from the person; the first data row from
    // the current one on whose cell contains the text becomes current. No match changes nothing.
    void FindRow(bool showDialog);

    // Renderings of the shown columns of the shown rows in the output folder: an HTML page for
    // print and preview, an .xlsx workbook for export, "共 N 条" under the rows ("共 N 条, 小计 M
    // 行" when it has groups). An export repeats the values of merged cells in each row.
    void PrintList();
    void PreviewList();
    void ExportList();
    const std::vector<Rendering>& Printed() const { return printed_; }
    TablePage ToPage() const;
    // Every row of the list's query for the renderings, handed to the sink as it is read (the
    // columns those of the rows shown); without it the renderings take the rows the list holds.
    std::function<void(const Connection::SqlRowSink&)> AllRows;
    // Items printed above the rows: the list's condition, when and by whom it was printed.
    std::vector<PageItem> PrintItems;
    // The renderings' file names: "<FileStem>-print-0001.html", "<FileStem>-export-0002.xlsx".
    std::string FileStem = "list";
    // A row with a cell ending in this text (a subtotal) closes a group of rows that a print
    // keeps on one page where they fit; empty: no groups.
    std::string GroupEndMark;
    // Columns (keys) whose value in a group's closing row is the group's sum: the renderings
    // write there the sum of the values printed above it, and count those rows apart.
    std::vector<std::string> GroupSumColumns;
    // Columns (keys) that name a row on paper, repeated in every part of a print too wide for one
    // page (the first printed column besides), and the row's main figures, printed beside them in
    // the first part in the order the layout shows them.
    std::vector<std::string> PrintKeys, PrintLeads;
    // Columns (keys) the first part holds beside the keys whatever it takes to fit them there.
    std::vector<std::string> PrintBound;
    // Columns (keys) that name a row beside its keys: a workbook printed over more pages repeats
    // them with the keys on each.
    std::vector<std::string> PrintNames;
    // A rendering of more rows tells its progress after each such number of rows.
    static constexpr long kProgressRows = 5000;

    // The body as a flexible grid on the same cells (row 0 captions, no fixed column); merging,
    // colours and hidden rows set through it shape the renderings.
    struct GridObjectRef {
        FlexGrid* body;
        FlexGrid& GetGridBody() const { return *body; }
    };
    GridObjectRef GridObject() { return {&body_}; }
    const FlexGrid& Body() const { return body_; }

    // The list as text: title, captions, then each shown row with its number, a ">" on the
    // current row and "Y" on a marked one.
    std::string Draw() const;

    // ---- a person's actions ----
    void UserSelectRow(int row);
    void UserDblClick(int row);
    // Toggles the row's mark; false for row 0 or a list without a mark column.
    bool UserClickMark(int row);
    // Sets the mark as asked; a click only when it differs.
    bool UserMark(int row, bool marked);
    // Makes the row current, then edits in a column whose layout allows it (CanModify "1"):
    // BeforeCellEdit, the typed text (a number rounded to cPointBit decimals for ReferType
    // "2"), AfterCellEdit. False when refused.
    bool UserEditCell(int row, int col, const std::string& text);

    // A console action on the list: "line N", "mark N[,N...]", "unmark N[,N...]", "open N" (a
    // double click) and "cell N KEY VALUE"; false for another verb. A row or key the list does
    // not have throws suite::Error.
    bool Act(const FormAction& action);

private:
    struct ListColumn {
        FieldInfo field;
        std::string caption;
        bool inLayout = false;
        bool shown = true;
        int width = 1200;
        int order = 0;
        bool canModify = false;
        std::string referType;
        std::string pointBit;
    };
    struct LayoutEntry {
        std::string field, caption, referType, pointBit;
        bool shown = true, canModify = false;
        int width = 1200, order = 0;
    };

    void CheckRow(int row) const;
    void CheckCol(int col) const;
    // Columns from the fields and a body of the caption row and `rows` empty rows.
    void BindColumns(const std::vector<FieldInfo>& fields, size_t rows);
    void RowsBound();  // first row current, layout applied
    void ApplyLayout();
    int Digits(int col) const;
    void MoveTo(int row);
    void Render(const std::string& kind);
    // Shown columns in display order, the mark column left out.
    std::vector<int> PrintedColumns() const;

    ControlSite site_;
    std::vector<ListColumn> columns_;
    std::unordered_map<std::string, int> columnOf_;  // lower-case field name -> first column
    std::vector<LayoutEntry> layout_;
    std::map<std::string, std::string> formats_;  // lower-case key -> format
    FlexGrid body_;
    Recordset totals_;
    int current_ = 0;
    std::vector<Rendering> printed_;
};

}  // namespace suite
