// The quota list's workbook as a spreadsheet program prints it: 60 lines of a department with a
// long name, listed under a condition. The condition and the print date above the table take the
// table's columns as they are rather than widening them, so every column stands on one page
// width and the sheet prints no page of a lone column.
#include "quota_fixture.h"
#include <iostream>

#include "support/printed_pdf.h"
#include "support/workbook_bands.h"

namespace quotatest {
namespace {

using testsupport::PrintedWorkbook;
using testsupport::Squeezed;

TEST_F(QuotaTest, ListWorkbookPrintsEveryColumnOnEachPage) {
    account.Db().Execute("update department set cdepname = '第一机械加工车间设备维修保障班组长' where cdepcode = '0101'");
    std::vector<StoredLine> lines;
    for (int n = 1; n <= 60; ++n)
        lines.push_back({n, n % 2 ? "0101" : "02", n % 3 ? "01" : "03", std::to_string(n * 1234) + ".56"});
    const std::string code = "2026120000000001";
    Store({1, code, true, lines});
    quota::FrmInforList& w = OpenList({{"单据号", {code, code}}});
    Do(w, "press export");
    ASSERT_FALSE(w.VL1.Printed().empty());
    PrintedWorkbook printed(w.VL1.Printed().back().path);
    ASSERT_FALSE(printed.pages.empty()) << "the spreadsheet program and pdftotext are installed by scripts/setup";

    EXPECT_LE(printed.pages.size(), 2u);
    size_t rows = 0;
    for (const std::string& page : printed.pages) {
        const std::string text = Squeezed(page);
        for (const char* caption : {"单据编号", "部门名称", "定额金额", "审核人", "审核日期"})
            EXPECT_NE(text.find(caption), std::string::npos) << caption << " not on the page:\n" << page;
        for (size_t at = text.find(code); at != std::string::npos; at = text.find(code, at + 1)) ++rows;
    }
    // Every line once; the condition names the code once more on the first page.
    EXPECT_EQ(rows, lines.size() + 2);
    // Read on its words: none in the margin, no figure run into the text beside it.
    const testsupport::PrintedWorkbookPages words(w.VL1.Printed().back().path);
    EXPECT_EQ(words.Crowded(10), std::vector<std::string>());
    std::cout << "[ printed  ] quota-list workbook: " << words.Pages() << " pages\n";
}

}  // namespace
}  // namespace quotatest
