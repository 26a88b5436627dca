// Caption items above a workbook's table take the table's columns as they are: each caption and
// value spans the columns it needs, three items at most to a row.
#include <gtest/gtest.h>

#include "suite/files/xlsx_items.h"
#include "suite/files/xlsx_print.h"

namespace {

using suite::ItemPlace;
using suite::PlaceItems;

struct Case {
    const char* what;
    std::vector<std::pair<double, double>> items;
    std::vector<double> columns;
    std::vector<ItemPlace> expected;
    size_t first = 0, end = SIZE_MAX;
};

TEST(WorkbookItems, TakeTheTablesColumnsAsTheyAre) {
    const std::vector<double> twelve{20, 13, 7, 7, 12, 38, 12, 18, 13, 9, 9, 13};
    const Case cases[] = {
        {"three short items in one row, a caption or value spanning two narrow columns",
         {{6, 6}, {10, 12}, {8, 10}},
         twelve,
         {{0, 0, 1, 1, 1, 1}, {0, 2, 2, 4, 1, 1}, {0, 5, 1, 6, 1, 1}}},
        {"a long condition spans the columns it needs",
         {{6, 45}, {10, 12}, {8, 10}},
         twelve,
         {{0, 0, 1, 1, 5, 1}, {0, 6, 1, 7, 1, 1}, {0, 8, 1, 9, 2, 1}}},
        {"a fourth item starts a row", {{6, 6}, {6, 6}, {6, 6}, {6, 6}}, twelve,
         {{0, 0, 1, 1, 1, 1}, {0, 2, 1, 3, 1, 1}, {0, 4, 1, 5, 1, 1}, {1, 0, 1, 1, 1, 1}}},
        {"an item the rest of the row cannot hold starts a row", {{6, 6}, {6, 200}}, twelve,
         {{0, 0, 1, 1, 1, 1}, {1, 0, 1, 1, 11, 2}}},
        {"hidden columns hold nothing", {{6, 6}, {6, 6}}, {10, 0, 10, -1, 10, 10},
         {{0, 0, 1, 2, 1, 1}, {0, 4, 1, 5, 1, 1}}},
        {"a narrow table: each item alone, its value past the table's columns", {{6, 30}, {6, 8}}, {10},
         {{0, 0, 1, 1, 1, 1}, {1, 0, 1, 1, 1, 1}}},
        // Kept to the columns 2 to 5 of the twelve, a page band.
        {"within a band: a row ends at the band's last column", {{6, 6}, {10, 12}, {8, 10}}, twelve,
         {{0, 2, 1, 3, 1, 1}, {1, 2, 2, 4, 1, 1}, {2, 2, 2, 4, 1, 1}}, 2, 5},
        {"within a band: a long value wraps in it rather than run past it", {{16, 60}}, twelve,
         {{0, 2, 3, 5, 1, 2}}, 2, 6},
        {"within a band: a caption as wide as the band leaves its value a column", {{40, 10}}, twelve,
         {{0, 2, 3, 5, 1, 1}}, 2, 6},
    };
    for (const Case& c : cases) {
        const std::vector<ItemPlace> got = PlaceItems(c.items, c.columns, c.first, c.end);
        ASSERT_EQ(got.size(), c.expected.size()) << c.what;
        for (size_t i = 0; i < got.size(); ++i) {
            const ItemPlace& g = got[i];
            const ItemPlace& e = c.expected[i];
            EXPECT_EQ(std::vector<size_t>({g.row, g.caption, g.captionSpan, g.value, g.valueSpan}),
                      std::vector<size_t>({e.row, e.caption, e.captionSpan, e.value, e.valueSpan}))
                << c.what << ", item " << i;
            EXPECT_EQ(g.valueLines, e.valueLines) << c.what << ", item " << i;
        }
    }
}

// A sheet too wide for one page prints in bands at 64 %, the naming columns repeated; it hides the
// columns empty in every row (never a key), or none where the table has no rows; the items stand
// in the repeated columns where all fit there, else beyond them within the first band.
TEST(WorkbookPrint, HidesEmptyColumnsOfABandedSheetAndKeepsItemsInOneBand) {
    suite::PageSetup a4;
    a4.landscape = true;  // 277 mm within its margins: nine columns of 20 units at the least size
    const std::vector<double> twelve(12, 20);
    std::vector<bool> filled(12, true);
    filled[5] = filled[11] = false;
    suite::SheetPrint banded = suite::PlanSheetPrint(a4, twelve, &filled, 1, 2);
    EXPECT_FALSE(banded.oneWide);
    EXPECT_EQ(banded.scale, 64);
    EXPECT_EQ(banded.repeated, 2u);
    EXPECT_EQ(banded.units[5], -1);
    EXPECT_EQ(banded.units[11], -1);
    EXPECT_EQ(banded.firstBand, 9u) << "eight shown columns and the hidden one";
    EXPECT_EQ(suite::PlanSheetPrint(a4, twelve, nullptr, 1, 2).units, twelve) << "no rows: nothing hidden";

    const std::vector<double> nine(9, 20);
    std::vector<bool> three(9, true);
    three[0] = three[4] = three[8] = false;
    const suite::SheetPrint fitted = suite::PlanSheetPrint(a4, nine, &three, 1, 1);
    EXPECT_TRUE(fitted.oneWide) << "without its empty columns the sheet fits one page wide";
    EXPECT_EQ(fitted.units, std::vector<double>({20, 20, 20, 20, -1, 20, 20, 20, -1})) << "the key stays";
    EXPECT_EQ(suite::ItemColumnRange(fitted, {{6, 45}}, nine), std::make_pair(size_t{0}, size_t{9}));

    EXPECT_EQ(suite::ItemColumnRange(banded, {{6, 6}, {10, 12}}, twelve), std::make_pair(size_t{0}, size_t{2}));
    EXPECT_EQ(suite::ItemColumnRange(banded, {{6, 6}, {6, 45}}, twelve), std::make_pair(size_t{2}, size_t{9}));
}

// The last band of a banded sheet holds a column filled in every row: where it would hold only a
// memo filled now and then, its start moves back over the band before while that fits.
TEST(WorkbookPrint, TheLastBandTakesAColumnFilledInEveryRow) {
    suite::PageSetup a4;
    a4.landscape = true;  // eight columns of 20 units a band: two repeated, six beside them
    const std::vector<double> units(10, 20);
    const std::vector<bool> filled(10, true);
    struct Case {
        const char* why;
        std::vector<bool> everyRow;
        size_t lastBand;
    };
    std::vector<bool> memo(10, true), sparse(10, false);
    memo[8] = memo[9] = false;
    const Case cases[] = {{"every column full: the program's own bands", std::vector<bool>(10, true), 0},
                          {"two memos alone: the full column before them joins", memo, 7},
                          {"no full column to spare: the program's own bands", sparse, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(suite::PlanSheetPrint(a4, units, &filled, 1, 2, &c.everyRow).lastBand, c.lastBand) << c.why;
}

}  // namespace
