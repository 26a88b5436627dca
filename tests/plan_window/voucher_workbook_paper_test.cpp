// The workbook of a plan a department head hands over, as the spreadsheet program prints it: a
// department with brackets in its name, a memo of forty characters, 120 lines in nine units with
// item codes of up to 13 digits, at six and at two decimals of quantities.
#include "plan_window/plan_window_fixture.h"

#include <iostream>

#include "support/printing_plan.h"
#include "support/workbook_bands.h"

namespace plantest {
namespace {

// Page by page: the department and the memo whole within one band wherever they print and never a
// piece of them on another, no word nearer the paper's edge than the 10 mm margin, no amount run
// into the text beside it, no band of the line numbers and item codes beside empty columns alone.
TEST_F(PlanWindowTest, TheVoucherWorkbookPrintsItsHeaderWholeAndNoBandOfNamesAlone) {
    testsupport::StorePrintingPlan(account.Db(), 1, "2026120001");
    for (const char* decimals : {"6", "2"}) {
        SCOPED_TRACE(std::string(decimals) + " decimals");
        SetOption("AA", "19", decimals);
        SetOption("AA", "20", decimals);
        plan::FrmVouch& w = OpenPlan(1);
        Do(w, "press export");
        ASSERT_FALSE(w.ctlVoucher1.Printed().empty());
        const testsupport::PrintedWorkbookPages pages(w.ctlVoucher1.Printed().back().path);
        ASSERT_GT(pages.Pages(), 0u) << "the spreadsheet program and pdftotext are installed by scripts/setup";
        EXPECT_EQ(pages.ItemsNotWhole({{"部门", testsupport::kLongDepartment}, {"备注", testsupport::kLongMemo}}),
                  std::vector<std::string>());
        EXPECT_EQ(pages.Crowded(10), std::vector<std::string>());
        EXPECT_EQ(pages.PagesOfNamesAlone({"行号", "存货编码"}), std::vector<size_t>());
        std::cout << "[ printed  ] plan voucher workbook at " << decimals << " decimals: " << pages.Pages() << " pages\n";
    }
}

}  // namespace
}  // namespace plantest
