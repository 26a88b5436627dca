/*
 * Keeps a table of text cells in parallel stores, packed cell rows, row info and column info,
 * whose sizes and order have to change together. Looks are shared by the whole grid: a row holds
 * only runs of look numbers, so a look edit unpacks the row's runs, swaps numbers and packs them
 * again. What is shown is worked out on reading, from the stored text through the column's combo
 * list or a format. A person's edit is checked and turned into a combo key first, then goes
 * through the same setters as the module's writes and raises its event last.
 */
#include "suite/controls/flex_grid.h"

#include <algorithm>

#include "suite/db/database.h"
#include "suite/base/display_text.h"
#include "suite/base/error.h"
#include "suite/base/number_format.h"

namespace suite {
namespace {

// One combo-list entry: the key the cell keeps and the text it shows.
struct ComboEntry {
    std::string key, text;
};

// Splits a combo list and overwrites `freeText`. For "|#1;Yes|No" the leading bar sets freeText
// and is skipped, giving {1, Yes} and {No, No}. Empty entries, as between two bars or after a last
// one, are dropped.
std::vector<ComboEntry> ComboEntries(const std::string& list, bool& freeText) {
    freeText = !list.empty() && list[0] == '|';
    std::vector<ComboEntry> entries;
    size_t from = freeText ? 1 : 0;
    while (from <= list.size() && !list.empty()) {
        size_t bar = list.find('|', from);
        std::string entry = list.substr(from, bar == std::string::npos ? std::string::npos : bar - from);
        if (!entry.empty()) {
            size_t semi = entry.find(';');
            // A "#" entry without a semicolon has no key part, so the whole of it serves as both
            // key and text.
            if (entry[0] == '#' && semi != std::string::npos)
                entries.push_back({entry.substr(1, semi - 1), entry.substr(semi + 1)});
            else
                entries.push_back({entry, entry});
        }
        if (bar == std::string::npos) break;
        from = bar + 1;
    }
    return entries;
}

}  // namespace

void FlexGrid::CheckRow(int row) const {
    if (row < 0 || row >= Rows()) throw Error(381, "无效的行值: " + std::to_string(row));
}

void FlexGrid::CheckCol(int col) const {
    if (col < 0 || col >= Cols()) throw Error(381, "无效的列值: " + std::to_string(col));
}

// Hands out the row and not the cell, because a packed row is written through its own Assign and
// SetNull.
FlexGrid::Cells& FlexGrid::RowAt(int row, int col) {
    CheckRow(row);
    CheckCol(col);
    return cells_[static_cast<size_t>(row)];
}

CellText FlexGrid::At(int row, int col) const {
    CheckRow(row);
    CheckCol(col);
    return cells_[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

// The size of looks_ before the push is the index the new look will get, so the map's number and
// the vector's index agree only while both grow together here.
std::uint32_t FlexGrid::LookNumber(const CellLook& look) {
    auto [at, added] = lookNumbers_.try_emplace(look, static_cast<std::uint32_t>(looks_.size()));
    if (added) looks_.push_back(look);
    return at->second;
}

// A column outside the row's runs has the default look, number 0. The reference points into
// looks_, so it must not be held across a LookNumber call, which may grow that vector.
const FlexGrid::CellLook& FlexGrid::LookOf(int row, int col) const {
    CheckRow(row);
    CheckCol(col);
    for (const LookRun& run : rowInfo_[static_cast<size_t>(row)].looks)
        if (run.first <= col && col <= run.last) return looks_[run.look];
    return looks_[0];
}

// Unpacks the runs: with 5 columns and the run {1, 2, 7} the result is 0 7 7 0 0. The row is not
// checked here. Runs reaching past the last column are clipped, which SetCols relies on.
std::vector<std::uint32_t> FlexGrid::RowLooks(int row) const {
    std::vector<std::uint32_t> looks(columns_.size(), 0);
    for (const LookRun& run : rowInfo_[static_cast<size_t>(row)].looks)
        for (int c = run.first; c <= run.last && c < Cols(); ++c) looks[static_cast<size_t>(c)] = run.look;
    return looks;
}

// Packs look numbers into runs in column order: 0 7 7 0 7 becomes {1, 2, 7} and {4, 4, 7}. Cells
// of look 0 get no run, so a wholly default row stores nothing.
void FlexGrid::SetRowLooks(int row, const std::vector<std::uint32_t>& looks) {
    std::vector<LookRun>& runs = rowInfo_[static_cast<size_t>(row)].looks;
    runs.clear();
    for (int c = 0; c < static_cast<int>(looks.size()); ++c) {
        const std::uint32_t look = looks[static_cast<size_t>(c)];
        if (look == 0) continue;
        if (!runs.empty() && runs.back().look == look && runs.back().last == c - 1)
            runs.back().last = c;
        else
            runs.push_back({c, c, look});
    }
}

// `change` runs once per distinct look and not once per cell, so it may depend only on the look it
// is given. The corners are checked before the first write.
void FlexGrid::ChangeLooks(int row1, int col1, int row2, int col2, const std::function<void(CellLook&)>& change) {
    CheckRow(row1), CheckRow(row2), CheckCol(col1), CheckCol(col2);
    // Cells of one look all become the same new look: work it out once per look met.
    std::map<std::uint32_t, std::uint32_t> changed;
    // Neighbouring cells mostly share a look (a whole row of the default one): the last met is
    // answered without the map.
    std::uint32_t lastFrom = 0, lastTo = 0;
    // lastFrom starts at 0, which is also the default look's number; without this flag a first
    // cell of the default look would be answered with 0 and stay unchanged.
    bool anyMet = false;
    auto changedLook = [&](std::uint32_t from) {
        if (anyMet && from == lastFrom) return lastTo;
        auto [at, added] = changed.try_emplace(from, 0);
        if (added) {
            // Works on a copy: other cells may still use the stored look, and LookNumber may
            // reallocate looks_.
            CellLook look = looks_[from];
            change(look);
            at->second = LookNumber(look);
        }
        anyMet = true;
        lastFrom = from;
        lastTo = at->second;
        return lastTo;
    };
    for (int r = std::min(row1, row2); r <= std::max(row1, row2); ++r) {
        std::vector<std::uint32_t> looks = RowLooks(r);
        for (int c = std::min(col1, col2); c <= std::max(col1, col2); ++c)
            looks[static_cast<size_t>(c)] = changedLook(looks[static_cast<size_t>(c)]);
        SetRowLooks(r, looks);
    }
}

// ---- shape ----

void FlexGrid::SetRows(int rows) {
    if (rows < 0) throw Error(380, "无效的行数");
    // Both row stores are resized alike, and a new row gets one empty cell per column.
    cells_.resize(static_cast<size_t>(rows), Cells(columns_.size()));
    rowInfo_.resize(static_cast<size_t>(rows));
    fixedRows_ = std::min(fixedRows_, rows);
    // Cutting 10 rows to 5 moves a current row 9 to 4. With no rows left it rests at 0, although
    // no such row exists.
    row_ = std::min(row_, std::max(rows - 1, 0));
    rowSel_ = row_;
}

void FlexGrid::SetCols(int cols) {
    if (cols < 0) throw Error(380, "无效的列数");
    for (auto& r : cells_) r.resize(static_cast<size_t>(cols));
    columns_.resize(static_cast<size_t>(cols));
    // Repacking trims runs that reach past the new last column. It has to follow the resize of
    // columns_, since RowLooks sizes and clips by that. Rows without runs have nothing to trim.
    for (int r = 0; r < Rows(); ++r)
        if (!rowInfo_[static_cast<size_t>(r)].looks.empty()) SetRowLooks(r, RowLooks(r));
    fixedCols_ = std::min(fixedCols_, cols);
    col_ = std::min(col_, std::max(cols - 1, 0));
    colSel_ = col_;
}

void FlexGrid::SetFixedRows(int rows) {
    if (rows < 0 || rows > Rows()) throw Error(380, "无效的固定行数");
    fixedRows_ = rows;
}

void FlexGrid::SetFixedCols(int cols) {
    if (cols < 0 || cols > Cols()) throw Error(380, "无效的固定列数");
    fixedCols_ = cols;
}

void FlexGrid::Clear() {
    // Each row is replaced by a fresh one of its own width, so rows stay as long as the column
    // list.
    for (auto& r : cells_) r = Cells(r.size());
    for (auto& info : rowInfo_) info.looks.clear();
}

// The width is the fixed columns plus the fields: with 1 fixed column and 3 fields there are 4
// columns, and field 0 lands in column 1. Fixed columns are left blank for the caller.
void FlexGrid::SetDataSource(const Recordset& rows) {
    int fixedCols = fixedCols_;
    const auto& fields = rows.Fields();
    const RowsFromBlocks read;
    const size_t width = static_cast<size_t>(fixedCols) + fields.size();
    cells_.clear();
    cells_.reserve(rows.Rows().size() + 1);
    cells_.push_back(Cells::Of(width, [&](size_t c) {
        return c < static_cast<size_t>(fixedCols) ? CellText() : CellText(fields[c - static_cast<size_t>(fixedCols)].name, false);
    }));
    for (const auto& values : rows.Rows())
        cells_.push_back(Cells::Of(width, [&](size_t c) {
            const size_t f = c - static_cast<size_t>(fixedCols);
            // A record with fewer values than there are fields leaves its last cells empty.
            if (c < static_cast<size_t>(fixedCols) || f >= values.size()) return CellText();
            return CellText(values[f].Text(), values[f].IsNull());
        }));
    // Assigning fresh entries drops the heights, hidden flags, subtotal marks and looks of the
    // former rows.
    rowInfo_.assign(cells_.size(), RowInfo{});
    columns_.assign(width, ColumnInfo{});
    fixedRows_ = 1;
    fixedCols_ = fixedCols;
    for (size_t f = 0; f < fields.size(); ++f) columns_[static_cast<size_t>(fixedCols) + f].dataType = fields[f].type;
    // The current cell goes to the first record, or to the caption row when there are none. The
    // column is clamped for a row set without fields, where Cols() equals the fixed columns.
    row_ = rowSel_ = Rows() > 1 ? 1 : 0;
    col_ = colSel_ = std::min(fixedCols, std::max(Cols() - 1, 0));
}

// With 3 columns, "a\tb" fills two cells and leaves the third empty; texts beyond the last column
// are ignored. The views point into the argument, which outlives the building of the row.
void FlexGrid::AddItem(const std::string& tabSeparated) {
    std::vector<std::string_view> texts;
    for (size_t from = 0; texts.size() < columns_.size();) {
        const size_t tab = tabSeparated.find('\t', from);
        texts.push_back(std::string_view(tabSeparated).substr(from, tab == std::string::npos ? tab : tab - from));
        if (tab == std::string::npos) break;
        from = tab + 1;
    }
    InsertRow(Rows(), Cells::Of(columns_.size(), [&](size_t c) {
        return c < texts.size() ? CellText(texts[c], false) : CellText();
    }));
}

// Needs no grid, so rows can be prepared ahead for InsertRows or SetRowCells. Columns past the
// row's values come out empty, and a negative width counts as 0.
FlexGrid::Cells FlexGrid::CellsOf(const SqlRow& values, int width, std::size_t room) {
    const RowsFromBlocks read;
    const int size = values.Size();
    return Cells::Of(static_cast<size_t>(std::max(width, 0)), [&](size_t at) {
        const int c = static_cast<int>(at);
        if (c >= size) return CellText();
        if (values.Kind(c) == FieldValue::Kind::Null) return CellText({}, true);
        return CellText(values.Text(c), false);
    }, room);
}

void FlexGrid::SetRowCells(int row, Cells cells) {
    CheckRow(row);
    // Rows must be as long as the column list, because cells are indexed after a check against
    // Cols() alone.
    cells.resize(columns_.size());
    cells_[static_cast<size_t>(row)] = std::move(cells);
}

// The row's cells are made once: a large list is read row by row.
void FlexGrid::AppendValues(const SqlRow& values) { InsertRow(Rows(), CellsOf(values, Cols())); }

// Merges old and new rows into fresh vectors, so each old row is moved once however many are put
// in. For rows A, B with `before` {0, 2} and new rows X, Y the result is X, A, B, Y. Values in
// `before` must not exceed Rows().
void FlexGrid::InsertRows(const std::vector<int>& before, std::vector<Cells> rows) {
    if (before.size() != rows.size()) throw Error(5, "无效的过程调用或参数");
    if (rows.empty()) return;
    std::vector<Cells> cells;
    std::vector<RowInfo> info;
    cells.reserve(cells_.size() + rows.size());
    info.reserve(cells.capacity());
    size_t next = 0;
    // Runs one step past the last row so that rows meant for the end are placed too. Rows() stays
    // at the old count meanwhile, as only contents are moved out of cells_.
    for (int r = 0; r <= Rows(); ++r) {
        for (; next < rows.size() && before[next] <= r; ++next) {
            rows[next].resize(columns_.size());
            cells.push_back(std::move(rows[next]));
            info.emplace_back();
        }
        if (r == Rows()) break;
        cells.push_back(std::move(cells_[static_cast<size_t>(r)]));
        info.push_back(std::move(rowInfo_[static_cast<size_t>(r)]));
    }
    cells_.swap(cells);
    rowInfo_.swap(info);
    // The current row keeps its number and does not follow its content, unlike in InsertRow.
    row_ = rowSel_ = std::min(row_, Rows() - 1);
}

// `at` is not checked and must lie between 0 and Rows(), where Rows() appends.
void FlexGrid::InsertRow(int at, Cells cells) {
    cells.resize(columns_.size());
    cells_.insert(cells_.begin() + at, std::move(cells));
    rowInfo_.insert(rowInfo_.begin() + at, RowInfo{});
    // Keeps the current row on its content: with row 3 current, inserting at 2 makes it 4. Rows()
    // already counts the new row, so the second test excludes appending; the first row added to an
    // empty grid leaves row 0 current.
    if (row_ >= at && at < Rows() - 1) ++row_;
    rowSel_ = row_;
}

void FlexGrid::RemoveItem(int row) {
    CheckRow(row);
    cells_.erase(cells_.begin() + row);
    rowInfo_.erase(rowInfo_.begin() + row);
    // Only the grid's size limits the fixed count: removing a caption row above data turns the
    // next row into a fixed one.
    fixedRows_ = std::min(fixedRows_, Rows());
    // With row 3 current, removing row 1 makes it 2. Removing the current row keeps the number,
    // now the next row's, unless it was the last; then the row above becomes current.
    if (row_ > row || row_ >= Rows()) row_ = std::max(row_ - 1, 0);
    rowSel_ = row_;
}

// `position` is the column's final index: moving column 0 of A B C D to 2 gives B C A D. The
// current column and the fixed count keep their numbers.
void FlexGrid::MoveColumn(int col, int position) {
    CheckCol(col);
    CheckCol(position);
    auto move = [&](auto& v) {
        auto item = std::move(v[static_cast<size_t>(col)]);
        v.erase(v.begin() + col);
        v.insert(v.begin() + position, std::move(item));
    };
    move(columns_);
    for (auto& r : cells_) r.MoveCell(static_cast<size_t>(col), static_cast<size_t>(position));
    for (int r = 0; r < Rows(); ++r) {
        if (rowInfo_[static_cast<size_t>(r)].looks.empty()) continue;
        // Runs are unpacked for the move, as it can split one run or join two.
        std::vector<std::uint32_t> looks = RowLooks(r);
        move(looks);
        SetRowLooks(r, looks);
    }
}

// ---- current cell ----

void FlexGrid::SetRow(int row) {
    CheckRow(row);
    row_ = rowSel_ = row;
}

void FlexGrid::SetCol(int col) {
    CheckCol(col);
    col_ = colSel_ = col;
}

// Moves only the selection's far corner. Call it after SetRow, which pulls the selection back to
// the current row.
void FlexGrid::SetRowSel(int row) {
    CheckRow(row);
    rowSel_ = row;
}

void FlexGrid::SetColSel(int col) {
    CheckCol(col);
    colSel_ = col;
}

// ---- cells ----

std::string FlexGrid::TextMatrix(int row, int col) const { return At(row, col).Str(); }

// Stores the text as given: for a combo column that has to be the key, since only UserEditCell
// translates a shown text.
void FlexGrid::SetTextMatrix(int row, int col, const std::string& text) {
    RowAt(row, col).Assign(static_cast<size_t>(col), text);
}

bool FlexGrid::CellIsNull(int row, int col) const { return At(row, col).IsNull(); }

void FlexGrid::SetCellNull(int row, int col) {
    RowAt(row, col).SetNull(static_cast<size_t>(col));
}

std::string FlexGrid::DisplayText(int row, int col) const {
    const CellText cell = At(row, col);
    const ColumnInfo& column = columns_[static_cast<size_t>(col)];
    std::string text = cell.Str();
    // Caption cells skip combo lists and formats, so a column's format does not alter its heading.
    if (row < fixedRows_ || col < fixedCols_) return text;
    // A format carried by the cell's look, as subtotals do, wins over the column's.
    const std::string& own = LookOf(row, col).format;
    return ShownAs(column, text, own.empty() ? column.format : own);
}

// A combo list takes precedence over the format. With "#1;Yes|#0;No" a stored 0 shows No, while a
// 2 matches no key and shows as 2.
std::string FlexGrid::ShownAs(const ColumnInfo& column, const std::string& text, const std::string& format) {
    if (!column.comboList.empty()) {
        bool freeText = false;
        for (const ComboEntry& e : ComboEntries(column.comboList, freeText))
            if (e.key == text) return e.text;
        return text;
    }
    if (FormatDigits(format) >= 0) return ApplyNumberFormat(text, format);
    return DisplayDateText(text);
}

// Text goes to the overload below as decimal digits. Other settings change looks; an unknown one
// leaves the look equal, so its cells keep their look number.
void FlexGrid::SetCell(int setting, int row1, int col1, int row2, int col2, long value) {
    if (setting == gridCellText) {
        SetCell(setting, row1, col1, row2, col2, std::to_string(value));
        return;
    }
    ChangeLooks(row1, col1, row2, col2, [&](CellLook& look) {
        switch (setting) {
            case gridCellBackColor: look.back = value; break;
            case gridCellForeColor: look.fore = value; break;
            case gridCellFontSize: look.fontSize = static_cast<int>(value); break;
            case gridCellFontBold: look.bold = value != 0; break;
            case gridCellAlignment: look.align = static_cast<int>(value); break;
            default: break;  // settings of the look alone
        }
    });
}

void FlexGrid::SetCell(int setting, int row1, int col1, int row2, int col2, const std::string& text) {
    if (setting != gridCellText) throw Error(380, "无效的单元格设置: " + std::to_string(setting));
    // All corners are checked first, so a bad one throws before a cell is written.
    CheckRow(row1), CheckRow(row2), CheckCol(col1), CheckCol(col2);
    for (int r = std::min(row1, row2); r <= std::max(row1, row2); ++r)
        for (int c = std::min(col1, col2); c <= std::max(col1, col2); ++c) SetTextMatrix(r, c, text);
}

// A colour set to 0 and an unset one both read 0 here; CellBackColor and CellForeColor tell them
// apart. gridCellText also answers 0.
long FlexGrid::Cell(int setting, int row, int col) const {
    const CellLook& cell = LookOf(row, col);
    switch (setting) {
        case gridCellBackColor: return cell.back.value_or(0);
        case gridCellForeColor: return cell.fore.value_or(0);
        case gridCellFontSize: return cell.fontSize;
        case gridCellFontBold: return cell.bold ? 1 : 0;
        case gridCellAlignment: return cell.align;
        default: return 0;
    }
}

std::optional<long> FlexGrid::CellBackColor(int row, int col) const { return LookOf(row, col).back; }
std::optional<long> FlexGrid::CellForeColor(int row, int col) const { return LookOf(row, col).fore; }
bool FlexGrid::CellFontBold(int row, int col) const { return LookOf(row, col).bold; }

// ---- columns and rows ----

#define COLUMN_PROPERTY(Get, Set, Type, member)                      \
    Type FlexGrid::Get(int col) const {                              \
        CheckCol(col);                                               \
        return columns_[static_cast<size_t>(col)].member;            \
    }                                                                \
    void FlexGrid::Set(int col, Type value) {                        \
        CheckCol(col);                                               \
        columns_[static_cast<size_t>(col)].member = value;           \
    }

// Each line defines a getter and a setter that check the column first. Values are taken and
// returned by copy; the string properties below use references instead.
COLUMN_PROPERTY(ColWidth, SetColWidth, int, width)
COLUMN_PROPERTY(ColDataType, SetColDataType, int, dataType)
COLUMN_PROPERTY(ColAlignment, SetColAlignment, int, alignment)
COLUMN_PROPERTY(FixedAlignment, SetFixedAlignment, int, fixedAlignment)
COLUMN_PROPERTY(MergeCol, SetMergeCol, bool, merge)
#undef COLUMN_PROPERTY

const std::string& FlexGrid::ColFormat(int col) const {
    CheckCol(col);
    // The reference points into columns_ and is good only until the columns are resized, moved or
    // bound anew.
    return columns_[static_cast<size_t>(col)].format;
}

void FlexGrid::SetColFormat(int col, const std::string& format) {
    CheckCol(col);
    columns_[static_cast<size_t>(col)].format = format;
}

const std::string& FlexGrid::ColComboList(int col) const {
    CheckCol(col);
    return columns_[static_cast<size_t>(col)].comboList;
}

// The list is kept unparsed and split on each display or edit, so a new list changes what existing
// cells show while their keys stay.
void FlexGrid::SetColComboList(int col, const std::string& list) {
    CheckCol(col);
    columns_[static_cast<size_t>(col)].comboList = list;
}

int FlexGrid::RowHeight(int row) const {
    CheckRow(row);
    return rowInfo_[static_cast<size_t>(row)].height;
}

void FlexGrid::SetRowHeight(int row, int twips) {
    CheckRow(row);
    rowInfo_[static_cast<size_t>(row)].height = twips;
}

bool FlexGrid::RowHidden(int row) const {
    CheckRow(row);
    return rowInfo_[static_cast<size_t>(row)].hidden;
}

// A hidden row still counts in Rows() and keeps its number and cells.
void FlexGrid::SetRowHidden(int row, bool hidden) {
    CheckRow(row);
    rowInfo_[static_cast<size_t>(row)].hidden = hidden;
}

bool FlexGrid::MergeRow(int row) const {
    CheckRow(row);
    return rowInfo_[static_cast<size_t>(row)].merge;
}

void FlexGrid::SetMergeRow(int row, bool merge) {
    CheckRow(row);
    rowInfo_[static_cast<size_t>(row)].merge = merge;
}

// The mark lives in RowInfo, so it travels with its row through insertions and removals and
// outlasts Clear.
bool FlexGrid::IsSubtotal(int row) const {
    CheckRow(row);
    return rowInfo_[static_cast<size_t>(row)].subtotal;
}

// ---- a person's actions ----

void FlexGrid::UserClick(int row, int col) {
    // The current cell moves before the event, so a handler can read Row() and Col() to learn what
    // was clicked.
    SetRow(row);
    SetCol(col);
    if (events.Click) events.Click();
}

// Raises DblClick alone, without a Click before it.
void FlexGrid::UserDblClick(int row, int col) {
    SetRow(row);
    SetCol(col);
    if (events.DblClick) events.DblClick();
}

bool FlexGrid::UserEditCell(int row, int col, const std::string& text) {
    CheckRow(row);
    CheckCol(col);
    // A cell outside the grid throws, whereas a locked or fixed one is refused quietly, before the
    // current cell moves.
    if (!Editable || row < fixedRows_ || col < fixedCols_) return false;
    std::string value = text;
    const std::string& list = columns_[static_cast<size_t>(col)].comboList;
    if (!list.empty()) {
        bool freeText = false;
        std::vector<ComboEntry> entries = ComboEntries(list, freeText);
        // Keys are searched through the whole list before texts: for "#1;2|#2;3" a typed 2 picks
        // the second entry by key, not the first by text.
        auto it = std::find_if(entries.begin(), entries.end(), [&](const ComboEntry& e) { return e.key == text; });
        if (it == entries.end())
            it = std::find_if(entries.begin(), entries.end(), [&](const ComboEntry& e) { return e.text == text; });
        // With the closed list "#1;Yes|#0;No", Yes is stored as 1 and Maybe is refused. Empty text
        // passes even there, so a person can clear the cell.
        if (it != entries.end())
            value = it->key;
        else if (!freeText && !text.empty())
            return false;
    }
    SetRow(row);
    SetCol(col);
    // Must be worked out before the write. A NULL cell counts as changed even when empty text is
    // entered, because writing ends its NULL state.
    bool changed = At(row, col).View() != value || At(row, col).IsNull();
    SetTextMatrix(row, col, value);
    // Raised after the text is stored, so a handler reads the new value. An edit that changes
    // nothing raises no event but still returns true.
    if (changed && events.CellChanged) events.CellChanged(row, col);
    return true;
}

}  // namespace suite
