// An account that kept three decimals of quantities before it kept two: its stored lines are left
// as they are, and the balance hands out what each row shows: every row's supply, on hand and
// purchase at two decimals, and each subtotal the sum of the figures shown (and printed) above it.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <regex>

#include "balance/balance_fixture.h"
#include "balance/window_fixture.h"
#include "suite/base/decimal.h"
#include "suite/base/number_format.h"
#include "support/document_builder.h"
#include "support/printed_words.h"

namespace balancetest {
namespace {

using suite::Decimal;

// 钢板 0101002 (no minimum supply, no multiple), none in stock, 69.48 coming on a requisition, and
// three lines approved 23.155, 23.155 and 23.174, shown 23.16, 23.16 and 23.17: stored, the
// supply would go 23.155 + 23.155 + 23.17, printed 23.16 + 23.16 + 23.17 = 69.49 under 69.48.
const char* const kApproved[] = {"23.155", "23.155", "23.174"};

void StoreSupply(suite::Connection& conn) {
    testsupport::DocumentBuilder requisition(conn, testsupport::kPurchaseRequisition);
    requisition.Id(1).Code("0000000001");
    requisition.Line(testsupport::DocumentLine(1).Item("0101002").Quantity("69.48").Set("iReceivedQTY", "0"));
    requisition.Insert();
    conn.Execute("delete from CurrentStock where cInvCode = '0101002'");
}

class ShownDecimalsTest : public BalanceTest {
protected:
    ShownDecimalsTest() {
        SetOption("7233", "1");
        StoreSupply(Db());
        for (int n = 1; n <= 3; ++n)
            Store({n, "000000010" + std::to_string(n), {{n * 10LL, "0101002", kApproved[n - 1], "2026-12-1" + std::to_string(n + 6)}}});
    }
};

TEST_F(ShownDecimalsTest, RowsStoredWithMoreDecimalsAreBalancedAsShownAndSubtotalledAsShown) {
    Load();
    const int subtotal = SubtotalOf("0101002");
    ASSERT_EQ(subtotal, 4);
    const std::pair<const char*, std::vector<const char*>> figures[] = {
        {"fpiquantity", {"23.16", "23.16", "23.16", "69.48"}},
        {"puiquantity", {"0", "0", "0.01", "0.01"}},
        {"tziquantity", {"0", "0", "0.01", "0.01"}},
        {"iusecurrent", {"0", "0", "0", ""}},
        {"pfiquantity", {"23.155", "23.155", "23.174", "69.49"}},
    };
    for (const auto& [key, expected] : figures)
        for (int row = 1; row <= 4; ++row)
            if (*expected[row - 1]) {
                EXPECT_EQ(Decimal::FromText(At(row, key)).ToString(), expected[row - 1]) << key << " row " << row;
            }
    // Every summed column's subtotal is the sum of its rows as the list shows them.
    for (const char* key : {"iquantity", "pfiquantity", "fpiquantity", "puiquantity", "tziquantity", "pprice", "tprice"}) {
        Decimal shown;
        for (int row = 1; row < subtotal; ++row) shown += Decimal::FromText(suite::FixedDigits(At(row, key), 2));
        EXPECT_EQ(Decimal::FromText(At(subtotal, key)), shown) << key;
    }
    // Nothing stored was rewritten.
    EXPECT_EQ(Column("select pfiquantity from qv_MaterialAppVouchs order by autoid"), "23.155|23.155|23.174");
}

class ShownDecimalsPaperTest : public BalanceWindowTest {
protected:
    ShownDecimalsPaperTest() {
        SetOption("7233", "1");
        StoreSupply(account.Db());
        for (int n = 1; n <= 3; ++n)
            Store({n, "000000010" + std::to_string(n), {{n * 10LL, "0101002", kApproved[n - 1], "2026-12-1" + std::to_string(n + 6)}}});
    }
};

// On paper each figure of the subtotal line is the sum of the figures printed above it in its
// column, 分配供应量 69.48 of 23.16 × 3 among them.
TEST_F(ShownDecimalsPaperTest, EachPrintedSubtotalIsTheSumOfThePrintedRows) {
    balance::FrmMatter& w = Open();
    Do(w, "press print");
    ASSERT_FALSE(w.VL1.Printed().empty());
    const testsupport::PrintedWords printed(w.VL1.Printed().back().path);
    ASSERT_FALSE(printed.pages.empty()) << "chromium and poppler-utils are installed by scripts/setup";
    const std::regex figure(R"(-?[0-9][0-9,]*\.[0-9]+)");
    std::map<long, Decimal> sums;  // by the right edge of the column
    int checked = 0;
    bool supplyPrinted = false;
    for (const auto& page : printed.pages)
        for (const auto& line : page.Lines()) {
            bool subtotal = false;
            for (const auto& word : line) subtotal = subtotal || word.text.ends_with("小计");
            for (const auto& word : line) {
                if (!std::regex_match(word.text, figure)) continue;
                const long column = std::lround(word.xMax);
                if (!subtotal) {
                    sums[column] += Figure(word.text);
                    continue;
                }
                ++checked;
                supplyPrinted = supplyPrinted || word.text == "69.48";
                Decimal above;
                for (long c = column - 1; c <= column + 1; ++c)
                    if (sums.count(c)) above = sums[c];
                EXPECT_EQ(Figure(word.text), above) << "subtotal " << word.text;
            }
            if (subtotal) sums.clear();
        }
    EXPECT_GE(checked, 4);
    EXPECT_TRUE(supplyPrinted);
}

}  // namespace
}  // namespace balancetest
