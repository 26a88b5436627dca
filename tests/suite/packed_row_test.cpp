// Grid rows packed into one piece of memory: every cell reads back as written, NULL apart from the
// empty text, through writes that grow, shrink or keep a cell's length, past 64 KB of texts, and
// through the row's reshaping.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "suite/base/compact_text.h"
#include "suite/controls/packed_row.h"
#include "suite/controls/row_blocks.h"

namespace {

using suite::CellText;
using suite::PackedRow;
using Cell = std::optional<std::string>;  // nullopt: NULL

// The callback is asked for a cell by its index, and the flag beside the text is what marks NULL.
// So an empty string given with false stays a text of length zero, and only nullopt becomes NULL.
PackedRow Row(const std::vector<Cell>& cells) {
    return PackedRow::Of(cells.size(), [&](size_t i) {
        return cells[i] ? CellText(*cells[i], false) : CellText({}, true);
    });
}

// Each text is copied into a string of its own, so the result can still be compared after the row
// is written again or freed. NULL comes back as nullopt, which never equals an empty string.
std::vector<Cell> Read(const PackedRow& row) {
    std::vector<Cell> out;
    for (const CellText cell : row) out.push_back(cell.IsNull() ? Cell() : Cell(cell.Str()));
    return out;
}

// A balance list's row: codes, names in Chinese, dates, figures, many NULL user columns.
std::vector<Cell> ListRow() {
    std::vector<Cell> cells = {"", "1012001", "G000001", "物料1", "规格1", "公斤", "0102", "装配车间",
                               "2026-06-15", "1443", "0.5", Cell(), ""};
    // With the 13 cells above, these fill indexes 13 to 84, and the code after them is cell 85,
    // the last of 86. The write tests address cells by these indexes, so a cell added or removed
    // here shifts their cases.
    for (int i = 0; i < 72; ++i) cells.push_back(Cell());
    cells.push_back("10120000");
    return cells;
}

TEST(PackedRowTest, CellsReadBackAsWrittenNullApartFromEmpty) {
    const std::string longText(300, 'x');
    const std::vector<std::vector<Cell>> cases = {
        {},
        {""},
        {Cell()},
        {"", Cell(), "", Cell()},
        {"a", longText, Cell(), "李娜", ""},
        ListRow(),
    };
    for (const auto& cells : cases) {
        const PackedRow row = Row(cells);
        EXPECT_EQ(row.size(), cells.size());
        EXPECT_EQ(Read(row), cells);
        const PackedRow copy(row);
        EXPECT_EQ(Read(copy), cells);
    }
    EXPECT_EQ(Read(PackedRow(3)), (std::vector<Cell>{"", "", ""})) << "new cells are empty, not NULL";
}

TEST(PackedRowTest, AWriteChangesItsCellOnly) {
    struct Case {
        const char* what;
        size_t cell;
        Cell text;
    };
    // The indexes point into ListRow: cell 9 holds "1443", so "1444" keeps its length, while cell
    // 11 is NULL and cell 0 is empty before the write.
    const Case cases[] = {
        {"the same length", 9, Cell("1444")},
        {"shorter", 3, Cell("物")},
        {"longer", 9, Cell("1443.000000")},
        {"much longer: the row made anew", 1, Cell(std::string(5000, 'y'))},
        {"the first cell", 0, Cell("Y")},
        {"the last cell", 85, Cell("10120001")},
        {"NULL", 2, Cell()},
        {"a NULL cell given a text", 11, Cell("2026-07-01")},
        {"emptied", 4, Cell("")},
    };
    for (const Case& c : cases) {
        std::vector<Cell> expected = ListRow();
        // Every case starts from a fresh row, so a mismatch belongs to the one write that is
        // named.
        PackedRow row = Row(expected);
        if (c.text) row.Assign(c.cell, *c.text);
        else row.SetNull(c.cell);
        expected[c.cell] = c.text;
        EXPECT_EQ(Read(row), expected) << c.what;
    }
}

TEST(PackedRowTest, ManyWritesInTurnKeepEveryCell) {
    std::vector<Cell> expected = ListRow();
    PackedRow row = Row(expected);
    for (int n = 0; n < 500; ++n) {
        // 7 and 86 share no factor, so any 86 writes in a row reach each cell once; 500 writes go
        // round the row five times and 70 cells further.
        const size_t cell = static_cast<size_t>(n * 7) % expected.size();
        // Every fifth write is NULL; the others are 0 to 22 characters long. For n = 23 the length
        // is 0, which writes an empty text and not NULL.
        const Cell text = n % 5 == 0 ? Cell() : Cell(std::string(static_cast<size_t>(n % 23), static_cast<char>('a' + n % 26)));
        if (text) row.Assign(cell, *text);
        else row.SetNull(cell);
        expected[cell] = text;
    }
    EXPECT_EQ(Read(row), expected);
}

// A cell's own text, or another cell's of the same row, written into it.
TEST(PackedRowTest, ATextOfTheRowItselfIsWrittenWhole) {
    std::vector<Cell> expected = {"abc", "a longer text of this row", "x"};
    PackedRow row = Row(expected);
    // The source lies in the row being written, and cell 2 grows from 1 to 25 characters, so the
    // text must survive the row's bytes being moved or made anew.
    row.Assign(2, row[1].View());
    // Here source and target overlap: "bc" is read from one byte inside the "abc" it replaces.
    row.Assign(0, row[0].View().substr(1));
    expected[2] = expected[1];
    expected[0] = "bc";
    EXPECT_EQ(Read(row), expected);
}

// Past 64 KB of texts the ends no longer fit in two bytes.
TEST(PackedRowTest, TextsPast64KbKeepTheirEnds) {
    // The texts add up to 70002 bytes. The first cell's end, 40000, would still fit in two bytes,
    // but that of the 30000-byte cell, 70001, does not.
    std::vector<Cell> expected = {std::string(40000, 'a'), "b", Cell(), std::string(30000, 'c'), "d"};
    PackedRow row = Row(expected);
    EXPECT_EQ(Read(row), expected);
    // Written in place, shorter and then longer within the room freed: the later ends move.
    row.Assign(0, std::string(39990, 'a'));
    expected[0] = std::string(39990, 'a');
    EXPECT_EQ(Read(row), expected);
    // The write before freed 10 bytes and this one needs 4 more, so the total of 69996 stays below
    // the 70002 the row was made with.
    row.Assign(1, "bbbbb");
    expected[1] = "bbbbb";
    EXPECT_EQ(Read(row), expected);
    std::vector<Cell> grown = {"a", std::string(40000, 'b'), Cell(), "c", "d"};
    PackedRow narrow = Row(grown);
    // The row starts with 40003 bytes of text, and this write takes it to 70002, so the ends
    // outgrow two bytes during a write and not when the row is made.
    narrow.Assign(3, std::string(30000, 'c'));
    grown[3] = std::string(30000, 'c');
    EXPECT_EQ(Read(narrow), grown) << "a row grown past 64 KB";
}

TEST(PackedRowTest, ResizedAndMovedCellsKeepTheirTexts) {
    const std::vector<Cell> cells = {"a", Cell(), "ccc", "", "eeeee"};
    struct Case {
        size_t from, to;
        std::vector<Cell> expected;
    };
    // The second index is the cell's place after the move; the cells between shift by one towards
    // the gap, and a moved NULL stays NULL.
    const Case moves[] = {
        {0, 4, {Cell(), "ccc", "", "eeeee", "a"}},
        {4, 0, {"eeeee", "a", Cell(), "ccc", ""}},
        {1, 3, {"a", "ccc", "", Cell(), "eeeee"}},
        {2, 2, cells},
    };
    for (const Case& c : moves) {
        PackedRow row = Row(cells);
        row.MoveCell(c.from, c.to);
        EXPECT_EQ(Read(row), c.expected) << c.from << " to " << c.to;
    }
    PackedRow row = Row(cells);
    row.resize(7);
    EXPECT_EQ(Read(row), (std::vector<Cell>{"a", Cell(), "ccc", "", "eeeee", "", ""}));
    // Shrinking drops cells from the end and leaves the NULL in cell 1 as it was.
    row.resize(2);
    EXPECT_EQ(Read(row), (std::vector<Cell>{"a", Cell()}));
    row.resize(0);
    EXPECT_TRUE(row.empty());
}

TEST(PackedRowTest, MadeOfCompactTexts) {
    // The third cell is left untouched and is expected to read as empty, not NULL.
    std::vector<suite::CompactText> cells(3);
    cells[0].Assign("code");
    cells[1].SetNull();
    EXPECT_EQ(Read(PackedRow::OfCells(cells)), (std::vector<Cell>{"code", Cell(), ""}));
}

// A large list's rows are cut from blocks, and give them back when freed.
TEST(PackedRowTest, ListRowsTakeBlocksAndGiveThemBack) {
    // The checks below compare with this count, since blocks may already be held when the test
    // begins.
    const std::size_t before = suite::RowBlocksHeld();
    std::vector<PackedRow> rows;
    {
        // Only the making of the rows happens within this object's scope; they are read and freed
        // after it has ended.
        const suite::RowsFromBlocks read;
        for (int r = 0; r < 20000; ++r) {
            std::vector<Cell> cells = ListRow();
            cells[1] = std::to_string(r);
            rows.push_back(Row(cells));
        }
    }
    EXPECT_GE(suite::RowBlocksHeld() - before, 2u);
    EXPECT_EQ(rows[19999][1].Str(), "19999");
    EXPECT_EQ(rows[123][3].Str(), "物料1");
    rows.clear();
    EXPECT_LE(suite::RowBlocksHeld(), before + 1) << "at most the block this thread cuts from";
}

}  // namespace
