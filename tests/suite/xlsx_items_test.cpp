// Caption items above a workbook's table take the table's columns as they are: each caption and
// value spans the columns it needs, three items at most to a row.
#include <gtest/gtest.h>

#include "suite/files/xlsx_items.h"

namespace {

using suite::ItemPlace;
using suite::PlaceItems;

struct Case {
    const char* what;
    std::vector<std::pair<double, double>> items;
    std::vector<double> columns;
    std::vector<ItemPlace> expected;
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
    };
    for (const Case& c : cases) {
        const std::vector<ItemPlace> got = PlaceItems(c.items, c.columns);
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

}  // namespace
