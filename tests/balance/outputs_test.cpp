// The balance's print keeps an item's rows with its subtotal on one page where they fit and holds
// every row; its export repeats values where the list merges cells, numbers as numbers.
#include <gtest/gtest.h>

#include "balance/window_fixture.h"
#include "support/printed_pdf.h"
#include "support/workbook_file.h"

namespace balancetest {
namespace {

using testsupport::PrintedPdf;
using testsupport::Squeezed;

constexpr int kLines = 129;

std::string Code(int n) { return testsupport::NumberedCode("B", n); }

class OutputsTest : public BalanceWindowTest {
protected:
    // Plans B0001… of one line each, over three items in runs of 43.
    void StorePlans() {
        const char* items[] = {"0202002", "0301001", "0301002"};
        for (int n = 1; n <= kLines; ++n)
            Store({n, Code(n), {{1000 + n, items[(n - 1) / 43], std::to_string(n) + ".125"}}});
    }
};

TEST_F(OutputsTest, APrintedBalanceHoldsEveryRowAndKeepsAnItemWithItsSubtotal) {
    StorePlans();
    balance::FrmMatter& w = Open();
    Do(w, "press print");
    ASSERT_FALSE(w.VL1.Printed().empty());
    EXPECT_NE(w.VL1.Printed().back().path.find("balance-print-"), std::string::npos);
    PrintedPdf pdf(w.VL1.Printed().back().path);
    ASSERT_FALSE(pdf.pages.empty()) << "chromium and pdftotext are installed by scripts/setup";
    std::string all;
    for (const std::string& page : pdf.pages) all += Squeezed(page);
    for (int n = 1; n <= kLines; ++n) EXPECT_NE(all.find(Code(n)), std::string::npos) << Code(n);
    EXPECT_NE(all.find("共" + std::to_string(kLines) + "条,小计3行"), std::string::npos);
    // An item's 43 rows fit a page: its subtotal stands on the page of its last row.
    for (int last : {43, 86, 129}) {
        for (const std::string& page : pdf.pages) {
            std::string text = Squeezed(page);
            if (text.find(Code(last)) == std::string::npos) continue;
            EXPECT_NE(text.find("小计"), std::string::npos) << Code(last);
        }
    }
    EXPECT_NE(Squeezed(pdf.pages.front()).find("2026-12-14"), std::string::npos);
}

TEST_F(OutputsTest, AnExportedBalanceRepeatsValuesAndKeepsNumbers) {
    StorePlans();
    balance::FrmMatter& w = Open();
    Do(w, "press export");
    ASSERT_FALSE(w.VL1.Printed().empty());
    workbooktest::Workbook book(w.VL1.Printed().back().path);
    // Printed from the spreadsheet program, every page names its rows' plan and item.
    for (const char* caption : {"单据编号", "存货编码", "存货名称"})
        EXPECT_TRUE(book.OnEveryPage(caption)) << caption << ": " << book.PrintTitles();
    // And as the spreadsheet program prints it as saved: every page names its rows.
    EXPECT_EQ(testsupport::CaptionsMissingFromPrintedPages(w.VL1.Printed().back().path, {"单据编号", "存货编码", "存货名称"}), "");
    std::string caption = book.Find("请购数量");
    ASSERT_FALSE(caption.empty());
    std::string column = caption.substr(0, caption.find_first_of("0123456789"));
    int row = std::stoi(caption.substr(column.size())) + 1;
    // The table's rows sort and filter: none of their cells is merged (the items above may be).
    EXPECT_EQ(book.MergedRanges(row - 1), 0);
    for (int r = row; r < row + kLines + 3; ++r) {
        std::string ref = column + std::to_string(r);
        EXPECT_TRUE(book.IsNumber(ref)) << ref << " " << book.Text(ref);
    }
}

}  // namespace
}  // namespace balancetest
