/*
 * Exercises FlexGrid from binding to export. SetDataSource fills text cells below a fixed caption
 * row and beside a fixed first column; formats, merging and hiding then shape what DisplayText,
 * ToPage and Draw give, while TextMatrix keeps the stored text. Subtotal inserts real rows, so the
 * row numbers after it shift. The User... calls act as the person at the grid and, unlike the
 * setters, obey Editable, the fixed cells and the combo lists. Most tests start from StockGrid and
 * read whole columns back through Column.
 */
#include "suite/controls/flex_grid.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "list_test_rows.h"
#include "suite/base/error.h"

namespace {

using listtest::MakeRows;
using suite::FlexGrid;

// Stock per warehouse as the reserved-stock pane binds it: warehouse code, quantity.
FlexGrid StockGrid(const std::vector<std::pair<std::string, std::string>>& rows) {
    std::vector<std::vector<std::optional<std::string>>> cells;
    // Each pair becomes one line, and line n of the input is grid row n + 1 because row 0 holds
    // the captions.
    for (const auto& [wh, qty] : rows) cells.push_back({wh, qty});
    FlexGrid grid;
    grid.SetDataSource(MakeRows({{"仓库编码", suite::adVarWChar}, {"占用现存量", suite::adNumeric}}, cells));
    return grid;
}

// Starts at row 0, so every expected list begins with the column's caption and includes subtotal
// rows.
std::vector<std::string> Column(const FlexGrid& grid, int col) {
    std::vector<std::string> texts;
    for (int r = 0; r < grid.Rows(); ++r) texts.push_back(grid.TextMatrix(r, col));
    return texts;
}

TEST(FlexGrid, BindingPutsFieldsFromColumnOneWithTheirTypes) {
    FlexGrid grid;
    // Three fields make four columns, since column 0 is the fixed one; field i lands in column i +
    // 1.
    grid.SetDataSource(MakeRows({{"日期", suite::adVarWChar}, {"数量", suite::adNumeric}, {"id", suite::adInteger}},
                                {{"2024-03-05", "2", std::nullopt}}));
    EXPECT_EQ(grid.Rows(), 2);
    EXPECT_EQ(grid.Cols(), 4);
    EXPECT_EQ(grid.FixedRows(), 1);
    EXPECT_EQ(grid.FixedCols(), 1);
    EXPECT_EQ(grid.TextMatrix(0, 1), "日期");
    EXPECT_EQ(grid.TextMatrix(0, 0), "");
    EXPECT_EQ(grid.ColDataType(2), suite::adNumeric);
    EXPECT_TRUE(grid.CellIsNull(1, 3));
    // Null and empty text are different states: writing even an empty text ends the null.
    grid.SetTextMatrix(1, 3, "");
    EXPECT_FALSE(grid.CellIsNull(1, 3));
    // A step on a column the grid does not have fails, as the drill-down relies on.
    EXPECT_THROW(grid.SetColFormat(4, "0.00"), suite::Error);
    EXPECT_THROW(grid.TextMatrix(2, 0), suite::Error);
}

TEST(FlexGrid, SumSubtotalsBelowEachRunOfAGroup) {
    // The last "01" is apart from the first two, so it forms a run of its own; lines are not
    // gathered or sorted by group.
    FlexGrid grid = StockGrid({{"01", "1.5"}, {"01", "2"}, {"02", "3"}, {"01", "4"}});
    grid.SetColFormat(2, "0.00");
    // 0 puts each subtotal below its run and 1 above it; it is set before Subtotal, which places
    // the rows.
    grid.SubtotalPosition = 0;
    // Groups by column 1 and sums column 2. The label goes into the group column, and the format
    // and colour belong to the subtotal rows alone.
    grid.Subtotal(suite::gridSubtotalSum, 1, 2, "0.000", 0xCEE2DA, "合计");
    EXPECT_EQ(Column(grid, 1), (std::vector<std::string>{"仓库编码", "01", "01", "合计", "02", "合计", "01", "合计"}));
    EXPECT_EQ(Column(grid, 2), (std::vector<std::string>{"占用现存量", "1.5", "2", "3.5", "3", "3", "4", "4"}));
    EXPECT_EQ(grid.DisplayText(3, 2), "3.500");  // the subtotal's own format
    EXPECT_EQ(grid.DisplayText(1, 2), "1.50");
    for (int r = 0; r < grid.Rows(); ++r) {
        bool subtotal = grid.TextMatrix(r, 1) == "合计";
        EXPECT_EQ(grid.IsSubtotal(r), subtotal) << r;
        EXPECT_EQ(grid.CellBackColor(r, 2).has_value(), subtotal) << r;
    }
    EXPECT_EQ(grid.Cell(suite::gridCellBackColor, 3, 1), 0xCEE2DA);
    EXPECT_EQ(grid.Cell(suite::gridCellBackColor, 3, 0), 0);  // the fixed column keeps its colour

    // A second total column shares the rows; clearing removes them.
    grid.Subtotal(suite::gridSubtotalCount, 1, 1, "", std::nullopt, "合计");
    // Still one caption, four lines and three subtotals: the second call writes into the existing
    // subtotal rows.
    EXPECT_EQ(grid.Rows(), 8);
    // The count is put in the group column itself and replaces the label there; the first run has
    // two lines.
    EXPECT_EQ(grid.TextMatrix(3, 1), "2");
    // Only the subtotal rows go; the bound lines keep their order and values.
    grid.Subtotal(suite::gridSubtotalClear);
    EXPECT_EQ(Column(grid, 2), (std::vector<std::string>{"占用现存量", "1.5", "2", "3", "4"}));
}

// Lines shown at two decimals add up to the sum shown under them, not to the stored sum.
TEST(FlexGrid, ASumAddsTheLinesAsTheirColumnShowsThem) {
    FlexGrid grid = StockGrid({{"01", "1.125"}, {"01", "1.125"}, {"02", "0.004"}});
    // The format is in place before Subtotal runs, because the sum adds what the column shows:
    // 1.13 twice is 2.26, where the stored values would give 2.25.
    grid.SetColFormat(2, "0.00");
    grid.SubtotalPosition = 0;
    grid.Subtotal(suite::gridSubtotalSum, 1, 2, "0.00", std::nullopt, "合计");
    EXPECT_EQ(grid.DisplayText(1, 2), "1.13");
    EXPECT_EQ(grid.DisplayText(3, 2), "2.26");
    // Row 5 is the subtotal of "02": its single line of 0.004 shows as 0.00 and adds nothing.
    EXPECT_EQ(grid.DisplayText(5, 2), "0.00");
    // A column shown as stored adds the stored values.
    FlexGrid stored = StockGrid({{"01", "1.125"}, {"01", "1.125"}});
    stored.Subtotal(suite::gridSubtotalSum, 1, 2, "", std::nullopt, "合计");
    EXPECT_EQ(stored.TextMatrix(3, 2), "2.25");
}

TEST(FlexGrid, SubtotalsAboveGrandTotalsAndAnEmptyGrid) {
    // The "x" is no number and counts as nothing, so the second group's total stays 2.
    FlexGrid above = StockGrid({{"01", "1"}, {"02", "2"}, {"02", "x"}});
    above.SubtotalPosition = 1;
    // An empty label leaves the group's own value in the subtotal row, which is why "01" appears
    // twice and "02" three times.
    above.Subtotal(suite::gridSubtotalSum, 1, 2, "", std::nullopt, "");
    EXPECT_EQ(Column(above, 1), (std::vector<std::string>{"仓库编码", "01", "01", "02", "02", "02"}));
    EXPECT_EQ(Column(above, 2), (std::vector<std::string>{"占用现存量", "1", "1", "2", "2", "x"}));
    EXPECT_TRUE(above.IsSubtotal(1));
    EXPECT_TRUE(above.IsSubtotal(3));

    FlexGrid total = StockGrid({{"01", "1"}, {"02", "2.25"}});
    // A group column of -1 makes one total over all lines, placed last here, with its label in
    // column 1.
    total.Subtotal(suite::gridSubtotalSum, -1, 2, "", std::nullopt, "总计");
    EXPECT_EQ(total.Rows(), 4);
    EXPECT_EQ(total.TextMatrix(3, 1), "总计");
    EXPECT_EQ(total.TextMatrix(3, 2), "3.25");

    FlexGrid empty = StockGrid({});
    empty.Subtotal(suite::gridSubtotalSum, 1, 2, "", std::nullopt, "合计");
    // No lines means no groups, so only the caption row remains and no zero total appears.
    EXPECT_EQ(empty.Rows(), 1);
    // An unknown function is refused even when there is nothing to total.
    EXPECT_THROW(empty.Subtotal(99, 1, 2), suite::Error);
}

TEST(FlexGrid, MergingHidingAndFormatsShapeThePageOnly) {
    FlexGrid grid = StockGrid({{"01", "1"}, {"01", "2"}, {"", "3"}, {"", "4"}, {"02", "5"}});
    grid.SetColDataType(2, suite::adNumeric);
    grid.SetColFormat(2, "0.00");
    grid.SetMergeCol(1, true);

    // The caption row goes into the page's head, so body[0] is grid row 1; columns keep their grid
    // numbers while none is hidden.
    suite::TablePage page = grid.ToPage(true);
    EXPECT_EQ(page.body[0][1].rowSpan, 1);  // merging is off until MergeCells is set

    grid.SetMergeCells(suite::gridMergeFree);
    grid.SetRowHidden(5, true);
    page = grid.ToPage(true);
    ASSERT_EQ(page.head.size(), 1u);
    ASSERT_EQ(page.body.size(), 4u);  // the hidden row is left out
    // The first cell of a merged run carries the span and the next is marked covered, so whoever
    // draws the page must skip covered cells.
    EXPECT_EQ(page.body[0][1].rowSpan, 2);
    EXPECT_TRUE(page.body[1][1].covered);
    EXPECT_EQ(page.body[2][1].rowSpan, 1);  // empty texts never merge
    EXPECT_FALSE(page.body[3][1].covered);
    EXPECT_EQ(page.body[0][2].text, "1.00");
    EXPECT_TRUE(page.body[0][2].number);
    // The page showed "1.00", but the stored text is untouched.
    EXPECT_EQ(grid.TextMatrix(1, 2), "1");

    // A merged title row across the caption columns, as the export grid has.
    FlexGrid title;
    title.SetCols(4);
    title.SetRows(2);
    // Cells merge because neighbours hold the same text, so the title is written into every column
    // it should span.
    for (int c = 1; c < 4; ++c) title.SetTextMatrix(0, c, "计划跟踪");
    title.SetMergeCells(suite::gridMergeFree);
    title.SetMergeRow(0, true);
    // A width of 0 hides the column from the page.
    title.SetColWidth(0, 0);
    suite::TablePage t = title.ToPage(true);
    ASSERT_EQ(t.head[0].size(), 3u);  // the hidden column 0 is left out
    EXPECT_EQ(t.head[0][0].colSpan, 3);
    // The second argument brings hidden columns back into the page.
    EXPECT_EQ(title.ToPage(true, true).head[0].size(), 4u);
    // The drawn text does not join merged cells: the title is repeated for each visible column.
    EXPECT_NE(title.Draw().find("计划跟踪  计划跟踪  计划跟踪"), std::string::npos);
}

TEST(FlexGrid, PasteFillsFromTheCurrentCellWithinTheGrid) {
    struct Case {
        const char* name;
        int rows, cols, row, col;
        int rowSel, colSel;  // -1: no selection
        std::string text;
        int written;
        std::vector<std::string> lastRow;
    } cases[] = {
        {"lines beyond the last row are dropped", 3, 3, 0, 1, -1, -1, "a\tb\r\nc\td\r\ne\tf\r\ng\th\r\n", 3,
         {"", "e", "f"}},
        {"cells beyond the last column are dropped", 2, 3, 1, 1, -1, -1, "x\ty\tz", 1, {"", "x", "y"}},
        {"short lines leave the rest", 2, 3, 1, 0, -1, -1, "only", 1, {"only", "", ""}},
        {"within the selection", 3, 3, 1, 0, 1, 1, "p\tq\tr\ns\tt", 1, {"", "", ""}},
    };
    // Tabs part cells and line ends part rows, starting at the current cell. In the first case the
    // paste starts in row 0 of three rows, so the fourth line has no place. Without a selection
    // the grid's edge is the limit; with one, nothing outside it is written.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlexGrid grid;
        grid.SetCols(c.cols);
        grid.SetRows(c.rows);
        grid.SetRow(c.row);
        grid.SetCol(c.col);
        if (c.rowSel >= 0) {
            grid.SetRowSel(c.rowSel);
            grid.SetColSel(c.colSel);
        }
        // The result counts lines, not cells: the first case fills six cells and returns 3.
        EXPECT_EQ(grid.Paste(c.text), c.written);
        std::vector<std::string> last;
        for (int col = 0; col < c.cols; ++col) last.push_back(grid.TextMatrix(c.rows - 1, col));
        EXPECT_EQ(last, c.lastRow);
    }
    // The table above looks at the last row only, which the selection leaves out; this repeats
    // that paste to look at the selected row, where "r" falls outside.
    FlexGrid sel;
    sel.SetCols(3);
    sel.SetRows(3);
    sel.SetRow(1);
    sel.SetCol(0);
    sel.SetRowSel(1);
    sel.SetColSel(1);
    sel.Paste("p\tq\tr\ns\tt");
    EXPECT_EQ(sel.TextMatrix(1, 1), "q");
    EXPECT_EQ(sel.TextMatrix(1, 2), "");
}

TEST(FlexGrid, ComboListsAndThePersonsEdits) {
    FlexGrid grid;
    grid.SetCols(3);
    grid.SetRows(3);
    // Each entry pairs a key with a text, as "#key;text", with "|" between entries. The cell
    // stores the key and shows the text.
    grid.SetColComboList(1, "#0;否|#1;是");
    grid.SetColComboList(2, "|#cinvccode;存货分类|#cinvcode;存货编码");
    std::vector<std::string> changed;
    grid.events.CellChanged = [&](int r, int c) { changed.push_back(std::to_string(r) + "," + std::to_string(c)); };

    // A new grid refuses the person's edits until Editable is set, though code may write to it.
    EXPECT_FALSE(grid.UserEditCell(1, 1, "是"));  // not editable
    grid.Editable = true;
    struct Case {
        int row, col;
        std::string typed;
        bool taken;
        std::string stored, shown;
    } cases[] = {
        {1, 1, "是", true, "1", "是"},     {1, 1, "0", true, "0", "否"},
        {1, 1, "也许", false, "0", "否"},  // a closed list takes its entries only
        {1, 2, "存货编码", true, "cinvcode", "存货编码"},
        {1, 2, "cfree1", true, "cfree1", "cfree1"},  // a leading "|" lets the person type
        {0, 1, "是", false, "", ""},                 // a fixed cell
        {2, 1, "", true, "", ""},                    // clearing an empty cell changes nothing
    };
    // The cases build on each other: the refused third one must leave the "0" stored by the
    // second. An entry can be given by its text or by its key.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(grid.UserEditCell(c.row, c.col, c.typed), c.taken);
        EXPECT_EQ(grid.TextMatrix(c.row, c.col), c.stored);
        EXPECT_EQ(grid.DisplayText(c.row, c.col), c.shown);
    }
    // Four events for seven edits: the two refused ones and the one that changes nothing stay
    // silent.
    EXPECT_EQ(changed, (std::vector<std::string>{"1,1", "1,1", "1,2", "1,2"}));
    // The current row follows the edits, and the last one was in row 2.
    EXPECT_EQ(grid.Row(), 2);

    int clicks = 0, doubles = 0;
    grid.events.Click = [&] { ++clicks; };
    grid.events.DblClick = [&] { ++doubles; };
    grid.UserClick(2, 2);
    grid.UserDblClick(1, 1);
    // The double click does not also raise Click.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(doubles, 1);
    // The double click made (1,1) the current cell; Text gives its shown text, not the stored key
    // "0".
    EXPECT_EQ(grid.Text(), "否");
}

TEST(FlexGrid, RowsColumnsAndCellSettings) {
    FlexGrid grid = StockGrid({{"01", "1"}, {"02", "2"}, {"03", "3"}});
    grid.SetRow(3);
    grid.RemoveItem(2);
    EXPECT_EQ(Column(grid, 1), (std::vector<std::string>{"仓库编码", "01", "03"}));
    // The grid now ends at row 2, so the current row may not stay at 3.
    EXPECT_EQ(grid.Row(), 2);
    // Fields are split at tabs from column 0 on; the leading tab leaves the fixed column empty.
    grid.AddItem("\t04\t4");
    EXPECT_EQ(grid.TextMatrix(3, 2), "4");
    grid.MoveColumn(2, 1);
    EXPECT_EQ(grid.TextMatrix(0, 1), "占用现存量");
    // The column's type moves along with its texts.
    EXPECT_EQ(grid.ColDataType(1), suite::adNumeric);

    // The range runs from row and column to row and column, both ends included, followed by the
    // value.
    grid.SetCell(suite::gridCellForeColor, 1, 1, 2, 2, 255);
    grid.SetCell(suite::gridCellFontBold, 2, 2, 1, 1, 1);
    grid.SetCell(suite::gridCellText, 3, 1, 3, 2, "x");
    EXPECT_EQ(grid.Cell(suite::gridCellForeColor, 2, 2), 255);
    EXPECT_EQ(grid.Cell(suite::gridCellForeColor, 3, 2), 0);
    EXPECT_TRUE(grid.CellFontBold(1, 2));
    EXPECT_EQ(grid.TextMatrix(3, 2), "x");
    grid.Clear();
    // Clear empties texts, captions included, and colours, but keeps the number of rows.
    EXPECT_EQ(grid.Rows(), 4);
    EXPECT_EQ(grid.TextMatrix(0, 1), "");
    EXPECT_FALSE(grid.CellForeColor(1, 1).has_value());
}

// Cells share their looks: a setting over a range must change only that setting of only those
// cells, whatever look each had before.
TEST(FlexGrid, SettingsOverOverlappingRangesChangeOnlyTheirCells) {
    FlexGrid grid = StockGrid({{"01", "1"}, {"02", "2"}, {"03", "3"}});
    // The ranges overlap on purpose: (2,1) gets both colours, and (3,2) gets the back colour and
    // then bold. Each later setting must add to the earlier look without replacing it.
    grid.SetCell(suite::gridCellForeColor, 1, 1, 2, 1, 255);
    grid.SetCell(suite::gridCellBackColor, 2, 1, 3, 2, 0xC7F3F7);
    grid.SetCell(suite::gridCellFontBold, 3, 2, 3, 2, 1);
    struct Expected {
        int row, col;
        long fore, back;
        bool bold;
    };
    for (const Expected& e : {Expected{1, 1, 255, 0, false}, Expected{1, 2, 0, 0, false},
                              Expected{2, 1, 255, 0xC7F3F7, false}, Expected{2, 2, 0, 0xC7F3F7, false},
                              Expected{3, 1, 0, 0xC7F3F7, false}, Expected{3, 2, 0, 0xC7F3F7, true}}) {
        // A colour that was never set reads as 0.
        EXPECT_EQ(grid.Cell(suite::gridCellForeColor, e.row, e.col), e.fore) << e.row << "," << e.col;
        EXPECT_EQ(grid.Cell(suite::gridCellBackColor, e.row, e.col), e.back) << e.row << "," << e.col;
        EXPECT_EQ(grid.CellFontBold(e.row, e.col), e.bold) << e.row << "," << e.col;
    }
    // Long enough that a std::string usually keeps it on the heap, so the move is tried with such
    // text as well.
    grid.SetTextMatrix(1, 1, "一个比十五个字节长得多的仓库名称");
    grid.MoveColumn(1, 2);
    EXPECT_EQ(grid.TextMatrix(1, 2), "一个比十五个字节长得多的仓库名称");
    EXPECT_EQ(grid.Cell(suite::gridCellForeColor, 1, 2), 255);
    // The look left with its column, and the column that took its place never had a fore colour.
    EXPECT_EQ(grid.Cell(suite::gridCellForeColor, 1, 1), 0);
}

TEST(FlexGrid, SaveGridWritesAWorkbookWhereTheCallerSays) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's folder.
    fs::path folder = fs::temp_directory_path() / ("plenmor-grid-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    FlexGrid grid = StockGrid({{"01", "1"}, {"02", "2"}});
    grid.SetColWidth(0, 0);
    grid.SetRowHidden(2, true);
    std::string path = (folder / "AA.xls").string();
    grid.SaveGrid(path, 4, true);
    std::ifstream in(path, std::ios::binary);
    char magic[4] = {};
    in.read(magic, 4);
    // This is the signature of a zip file: the workbook is a zip package even though the caller's
    // name ends in .xls, and that name is kept as given.
    EXPECT_EQ(std::string(magic, 4), std::string("PK\x03\x04", 4));
    // A missing folder is an error and is not created on the way.
    EXPECT_THROW(grid.SaveGrid((folder / "missing" / "AA.xls").string(), 4, true), suite::Error);
    fs::remove_all(folder);
}

}  // namespace
