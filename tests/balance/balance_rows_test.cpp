// The balance of stock and supply over a list: allotment by list order, negative figures on an
// item's first row, minimum supply and supply multiple, rows outside the balance, subtotals.
#include <gtest/gtest.h>

#include <optional>

#include "balance/balance_rows.h"
#include "balance/balance_support.h"

namespace balancetest {
namespace {

using suite::Decimal;

struct Row {
    std::string inv;
    std::string demand;                // pfiquantity
    std::string supply = "";           // fpiquantity as loaded: the item's available supply
    std::string onHand = "";           // iusecurrent as loaded: the item's unoccupied on hand
    std::string jh = "是";
    std::string minSupply = "";
    std::string multiple = "";
};

// A list as the summary loads it: each item's rows followed by its subtotal row.
void Fill(suite::ListControl& list, const std::vector<Row>& rows) {
    const std::vector<std::string> names = {"selcol", "cinvcode", "jh", "pfiquantity", "fpiquantity", "iusecurrent",
                                            "fminsupply", "fsupplymulti", "puiquantity", "tziquantity"};
    std::vector<suite::FieldInfo> fields;
    for (const auto& n : names) fields.push_back(suite::FieldInfo{n, "", "", suite::adVarWChar, 0});
    auto text = [](const std::string& s) {
        return s.empty() ? suite::FieldValue() : suite::FieldValue(suite::FieldValue::Kind::Text, s);
    };
    std::vector<std::vector<suite::FieldValue>> data;
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        data.push_back({suite::FieldValue(suite::FieldValue::Kind::Text, ""), text(r.inv), text(r.jh), text(r.demand), text(r.supply), text(r.onHand),
                        text(r.minSupply), text(r.multiple), text("0"), suite::FieldValue()});
        if (i + 1 == rows.size() || rows[i + 1].inv != r.inv)
            data.push_back({suite::FieldValue(), text(r.inv + "小计"), suite::FieldValue(), text("0"), text("0"),
                            suite::FieldValue(), suite::FieldValue(), suite::FieldValue(), text("0"), text("0")});
    }
    suite::Recordset rs(fields, data);
    list.SetRecordset(rs);
}

std::string At(const suite::ListControl& list, int row, const char* key) { return balance::Cell(list, row, key); }

TEST(PlannedPurchase, RaisesToTheMinimumSupplyThenToAWholeMultiple) {
    struct Case {
        const char *need, *min, *multiple, *expected;
    };
    const Case cases[] = {
        {"3", "10", "0", "10"},    {"3", "10", "6", "12"},   {"10", "0", "5", "10"},  {"11", "0", "5", "15"},
        {"6", "0", "2.5", "7.5"},  {"1", "0", "0.4", "1.2"}, {"0.3", "0", "0", "0.3"}, {"0", "10", "5", "0"},
        {"-2", "10", "5", "0"},    {"7", "5", "0", "7"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(balance::PlannedPurchase(Decimal::FromText(c.need), Decimal::FromText(c.min),
                                           Decimal::FromText(c.multiple))
                      .ToString(),
                  c.expected)
            << c.need << " min " << c.min << " multiple " << c.multiple;
}

TEST(BalanceRows, SupplyAndOnHandGoToTheRowsInListOrder) {
    suite::ListControl list;
    Fill(list, {{"A", "4", "10", "3"}, {"A", "4", "10", "3"}, {"A", "4", "10", "3"}});
    balance::BalanceRows(list);
    EXPECT_EQ(At(list, 1, "fpiquantity"), "4");
    EXPECT_EQ(At(list, 2, "fpiquantity"), "4");
    EXPECT_EQ(At(list, 3, "fpiquantity"), "2");
    EXPECT_EQ(At(list, 1, "iusecurrent"), "3");
    EXPECT_EQ(At(list, 2, "iusecurrent"), "0");
    EXPECT_EQ(At(list, 3, "iusecurrent"), "0");
    for (int row : {1, 2}) EXPECT_EQ(At(list, row, "puiquantity"), "0");
    EXPECT_EQ(At(list, 3, "puiquantity"), "2");
    EXPECT_EQ(At(list, 3, "tziquantity"), "2");
    EXPECT_EQ(At(list, 4, "fpiquantity"), "10");
    EXPECT_EQ(At(list, 4, "puiquantity"), "2");
    EXPECT_EQ(At(list, 4, "tziquantity"), "2");
}

TEST(BalanceRows, ANegativeSupplyStaysOnTheItemsFirstRow) {
    suite::ListControl list;
    Fill(list, {{"A", "3", "-5", "-1"}, {"A", "2", "-5", "-1"}});
    balance::BalanceRows(list);
    EXPECT_EQ(At(list, 1, "fpiquantity"), "-5");
    EXPECT_EQ(At(list, 1, "puiquantity"), "8");
    EXPECT_EQ(At(list, 1, "iusecurrent"), "0");  // no row occupies less than nothing
    EXPECT_EQ(At(list, 2, "fpiquantity"), "0");
    EXPECT_EQ(At(list, 2, "puiquantity"), "2");
    EXPECT_EQ(At(list, 2, "iusecurrent"), "0");
    EXPECT_EQ(At(list, 3, "fpiquantity"), "-5");
    EXPECT_EQ(At(list, 3, "puiquantity"), "10");
}

TEST(BalanceRows, RowsOutsideTheBalancePurchaseTheirWholeApprovedQuantity) {
    suite::ListControl list;
    Fill(list, {{"A", "7", "100", "100", "否", "10", "5"}, {"A", "4", "100", "100"}, {"B", "6", "0", "0", "否"}});
    balance::BalanceRows(list);
    EXPECT_EQ(At(list, 1, "puiquantity"), "7");  // neither minimum nor multiple
    EXPECT_EQ(At(list, 1, "tziquantity"), "7");
    EXPECT_EQ(At(list, 1, "fpiquantity"), "0");
    EXPECT_EQ(At(list, 1, "iusecurrent"), "0");
    // The balanced row below starts the item's remaining figures from its own.
    EXPECT_EQ(At(list, 2, "fpiquantity"), "4");
    EXPECT_EQ(At(list, 2, "iusecurrent"), "4");
    EXPECT_EQ(At(list, 3, "fpiquantity"), "4");
    EXPECT_EQ(At(list, 3, "puiquantity"), "7");
    EXPECT_EQ(At(list, 3, "tziquantity"), "7");
    // An item with only rows outside the balance: nothing supplied.
    EXPECT_EQ(At(list, 5, "fpiquantity"), "0");
    EXPECT_EQ(At(list, 5, "puiquantity"), "6");
}

TEST(BalanceRows, EachItemStartsAfresh) {
    suite::ListControl list;
    Fill(list, {{"A", "5", "2", "0", "是", "10"}, {"B", "5", "20", "1", "是", "", "3"}});
    balance::BalanceRows(list);
    EXPECT_EQ(At(list, 1, "puiquantity"), "10");  // 3 short, minimum 10
    EXPECT_EQ(At(list, 2, "puiquantity"), "10");
    EXPECT_EQ(At(list, 3, "puiquantity"), "0");  // B is supplied in full
    EXPECT_EQ(At(list, 3, "iusecurrent"), "1");
    EXPECT_EQ(At(list, 4, "fpiquantity"), "5");
    EXPECT_EQ(At(list, 4, "puiquantity"), "0");
}

// A list that shows two decimals: the balance works with the figures as shown, a purchase raised
// to a multiple with more decimals than shown is rounded up (never below the multiple's need), and
// each subtotal is the sum of its rows as shown. Without a format the figures stay as stored.
TEST(BalanceRows, ShownDecimalsAreTheFiguresBalancedAndSubtotalled) {
    struct Case {
        const char* format;
        std::vector<Row> rows;
        std::vector<const char*> supply, purchase;  // fpiquantity, puiquantity of rows 1, 2, 3 and the subtotal
        const char* demand;                          // pfiquantity of the subtotal
    } cases[] = {
        {"0.00", {{"A", "23.155", "69.48", "0"}, {"A", "23.155", "69.48", "0"}, {"A", "23.174", "69.48", "0"}},
         {"23.16", "23.16", "23.16", "69.48"}, {"0", "0", "0.01", "0.01"}, "69.49"},
        {"", {{"A", "23.155", "69.48", "0"}, {"A", "23.155", "69.48", "0"}, {"A", "23.174", "69.48", "0"}},
         {"23.155", "23.155", "23.17", "69.48"}, {"0", "0", "0.004", "0.004"}, "0"},
        {"0.00", {{"A", "1.05", "0", "0", "是", "", "0.125"}, {"A", "0.004", "0", "0"}, {"A", "2", "0", "0", "否"}},
         {"0", "0", "0", "0"}, {"1.13", "0", "2", "3.13"}, "3.05"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("format [") + c.format + "]");
        suite::ListControl list;
        Fill(list, c.rows);
        for (const char* key : {"pfiquantity", "fpiquantity", "iusecurrent", "puiquantity", "tziquantity"})
            list.SetColumnFormat(key, c.format);
        balance::BalanceRows(list);
        for (int row = 1; row <= 4; ++row) {
            EXPECT_EQ(At(list, row, "fpiquantity"), c.supply[row - 1]) << row;
            EXPECT_EQ(At(list, row, "puiquantity"), c.purchase[row - 1]) << row;
        }
        EXPECT_EQ(At(list, 4, "pfiquantity"), c.demand);
    }
}

TEST(BalanceRows, SubtotalRowsAreColouredAndItemFiguresMerge) {
    suite::ListControl list;
    Fill(list, {{"A", "1", "1", "1"}});
    balance::BalanceRows(list);
    suite::FlexGrid& grid = list.GridObject().GetGridBody();
    EXPECT_EQ(grid.MergeCells(), suite::gridMergeFree);
    EXPECT_EQ(grid.CellBackColor(2, 1), std::optional<long>(0xC7F3F7));
    EXPECT_EQ(grid.CellBackColor(2, grid.Cols() - 1), std::optional<long>(0xC7F3F7));
    EXPECT_FALSE(grid.CellBackColor(2, 0).has_value());
    EXPECT_FALSE(grid.CellBackColor(1, 1).has_value());
}

TEST(BalanceRows, AnEmptyListIsLeftAlone) {
    suite::ListControl list;
    Fill(list, {});
    balance::BalanceRows(list);
    EXPECT_EQ(list.RowCount(), 1);
}

}  // namespace
}  // namespace balancetest
