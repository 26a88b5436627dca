// Printed pages as a browser prints them: a 120-line plan and the plan list go through headless
// Chromium into PDF files, read back page by page with pdftotext.
#include "planlist/planlist_fixture.h"

#include <regex>

#include "support/printed_pdf.h"

#include "plan/window/frm_vouch.h"

namespace planlisttest {
namespace {

namespace fs = std::filesystem;

using testsupport::PrintedPdf;
using testsupport::Squeezed;

void ExpectPaperPages(const PrintedPdf& pdf, const std::string& title, const std::vector<std::string>& captions) {
    ASSERT_GT(pdf.pages.size(), 1u) << "chromium and pdftotext are installed by scripts/setup";
    size_t count = pdf.pages.size();
    EXPECT_NE(Squeezed(pdf.pages[0]).find(title), std::string::npos);
    const std::regex dateTime(R"(\d{4}-\d{2}-\d{2}[ T]\d{1,2}:\d{2})");
    for (size_t n = 0; n < count; ++n) {
        std::string page = Squeezed(pdf.pages[n]);
        for (const std::string& caption : captions)
            EXPECT_NE(page.find(caption), std::string::npos) << "page " << n + 1 << " lacks " << caption;
        std::string number = "第" + std::to_string(n + 1) + "页共" + std::to_string(count) + "页";
        EXPECT_NE(page.find(number), std::string::npos) << "page " << n + 1 << ":\n" << pdf.pages[n];
        EXPECT_FALSE(std::regex_search(pdf.pages[n], dateTime)) << "page " << n + 1;
    }
}

class PrintPdfTest : public PlanListTest {
protected:
    PrintPdfTest() : PlanListTest(150) {
        const char* items[] = {"0101001", "0101002", "0201001", "0201004", "0301001"};
        Plan plan{1, "P120", "0101", true, false, {}};
        for (long long n = 0; n < 120; ++n)
            plan.lines.push_back({100 + n, items[n % 5], std::to_string(n % 7 + 1) + ".5", std::to_string(n % 7 + 1)});
        Store(plan);
    }
};

TEST_F(PrintPdfTest, APrintedPlanOfManyLinesRunsOverNumberedPagesWithItsCaptions) {
    auto& list = OpenList();
    Do(list, "open 1");
    auto* plan = dynamic_cast<plan::FrmVouch*>(Current());
    ASSERT_NE(plan, nullptr);
    Do(*plan, "press print");
    ASSERT_FALSE(plan->ctlVoucher1.Printed().empty());
    PrintedPdf pdf(plan->ctlVoucher1.Printed().back().path);
    ExpectPaperPages(pdf, "Tavrel单", {"行号", "存货编码", "数量", "需求日期"});
    ASSERT_FALSE(pdf.pages.empty());
    // Every page, a continuation too, says which voucher it belongs to: its title and code.
    for (size_t n = 0; n < pdf.pages.size(); ++n) {
        const std::string page = Squeezed(pdf.pages[n]);
        EXPECT_NE(page.find("Tavrel单P120"), std::string::npos) << "page " << n + 1 << ":\n" << pdf.pages[n];
    }
    EXPECT_NE(Squeezed(pdf.pages.back()).find("合计"), std::string::npos);
    EXPECT_NE(Squeezed(pdf.pages.front()).find("2026-12-01"), std::string::npos);  // the plan's date
}

TEST_F(PrintPdfTest, APrintedPlanListRunsOverNumberedPagesWithItsCaptions) {
    auto& list = OpenList();
    ASSERT_EQ(list.VL1.RowCount(), 121);
    Do(list, "press print");
    ASSERT_FALSE(list.VL1.Printed().empty());
    // The first column names the row: every part of a list too wide for the paper repeats it.
    std::vector<std::string> captions;
    for (int c : list.VL1.ShownColumns())
        if (c != list.VL1.MarkColumn() && captions.empty()) captions.push_back(Squeezed(list.VL1.CellText(0, c)));
    PrintedPdf pdf(list.VL1.Printed().back().path);
    ExpectPaperPages(pdf, list.VL1.ListTitle, captions);
}

}  // namespace
}  // namespace planlisttest
