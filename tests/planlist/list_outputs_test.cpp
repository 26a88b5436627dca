// A list's print, preview and export hold every row of its condition, not the page shown: 129
// plans on pages of 50, printed through headless Chromium and read back with pdftotext, exported
// and read back cell by cell.
#include "planlist/planlist_fixture.h"

#include <regex>

#include "support/printed_pdf.h"
#include "support/workbook_file.h"

namespace planlisttest {
namespace {

using testsupport::PrintedPdf;
using testsupport::Squeezed;

constexpr int kPlans = 129;

std::string Code(int n) { return testsupport::NumberedCode("L", n); }

// Codes of the plans a printed page shows.
std::vector<int> CodesOn(const std::string& page) { return testsupport::NumberedCodesOn(page, "L"); }

class ListOutputsTest : public PlanListTest {
protected:
    ListOutputsTest() : PlanListTest(50) {
        const char* items[] = {"0101001", "0201001", "0301001"};
        for (int n = 1; n <= kPlans; ++n)
            Store({n, Code(n), "0101", true, false,
                   {{1000 + n, items[n % 3], n == 1 ? "1250.125" : std::to_string(n) + ".5", "1"}}});
    }

    // Every plan once, in order, over the pages of each part of the columns (each page names its
    // part, "第 2 部分，共 3 部分", in its running head); the rows each page of each part holds.
    static std::vector<std::vector<size_t>> ExpectEveryPlan(const PrintedPdf& pdf) {
        std::vector<std::vector<int>> codes;
        std::vector<std::vector<size_t>> perPage;
        const std::regex named("第([0-9]+)部分");
        std::string part;
        for (const std::string& page : pdf.pages) {
            std::smatch m;
            const std::string text = Squeezed(page);
            const std::string on = std::regex_search(text, m, named) ? m[1].str() : "1";
            if (codes.empty() || on != part) {
                codes.emplace_back();
                perPage.emplace_back();
                part = on;
            }
            std::vector<int> shown = CodesOn(page);
            perPage.back().push_back(shown.size());
            codes.back().insert(codes.back().end(), shown.begin(), shown.end());
        }
        std::vector<int> expected;
        for (int n = 1; n <= kPlans; ++n) expected.push_back(n);
        for (size_t part = 0; part < codes.size(); ++part) {
            std::sort(codes[part].begin(), codes[part].end());
            EXPECT_EQ(codes[part], expected) << "part " << part + 1;
        }
        EXPECT_NE(Squeezed(pdf.pages.back()).find("共" + std::to_string(kPlans) + "条"), std::string::npos);
        return perPage;
    }
};

TEST_F(ListOutputsTest, APrintedPlanListHoldsEveryRowOfItsConditionAtLeast25ToAPage) {
    auto& list = OpenList();
    ASSERT_EQ(list.VL1.RowCount(), 51);  // the page shown
    Do(list, "press print");
    ASSERT_FALSE(list.VL1.Printed().empty());
    EXPECT_NE(list.VL1.Printed().back().path.find("plan-list-print-"), std::string::npos);
    PrintedPdf pdf(list.VL1.Printed().back().path);
    ASSERT_FALSE(pdf.pages.empty()) << "chromium and pdftotext are installed by scripts/setup";
    for (const std::vector<size_t>& perPage : ExpectEveryPlan(pdf))
        for (size_t n = 0; n + 1 < perPage.size(); ++n) EXPECT_GE(perPage[n], 25u) << "page " << n + 1;
    std::string first = Squeezed(pdf.pages.front());
    for (const char* text : {"条件", "打印日期", "2026-12-14", "打印人"})
        EXPECT_NE(first.find(text), std::string::npos) << text;
}

TEST_F(ListOutputsTest, PrintedTrackingHoldsEveryLineOfItsCondition) {
    auto& track = OpenTrack();
    Do(track, "press print");
    ASSERT_FALSE(track.VL1.Printed().empty());
    EXPECT_NE(track.VL1.Printed().back().path.find("tracking-print-"), std::string::npos);
    PrintedPdf pdf(track.VL1.Printed().back().path);
    ASSERT_FALSE(pdf.pages.empty()) << "chromium and pdftotext are installed by scripts/setup";
    ExpectEveryPlan(pdf);
}

// Numbers keep their stored value under a format with thousands separators, dates are dates,
// and the workbook has a row for every plan.
TEST_F(ListOutputsTest, ExportedListsHoldEveryRowAsTypedCells) {
    struct Case {
        const char* name;
        std::function<entry::ListWindow&()> open;
        const char* stem;
    };
    const Case cases[] = {
        {"plan list", [&]() -> entry::ListWindow& { return OpenList(); }, "plan-list-export-"},
        {"tracking", [&]() -> entry::ListWindow& { return OpenTrack(); }, "tracking-export-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        entry::ListWindow& list = c.open();
        Do(list, "press export");
        ASSERT_FALSE(list.VL1.Printed().empty());
        const std::string path = list.VL1.Printed().back().path;
        EXPECT_NE(path.find(c.stem), std::string::npos);
        workbooktest::Workbook book(path);
        std::string first = book.Find(Code(1)), last = book.Find(Code(kPlans));
        ASSERT_FALSE(first.empty());
        ASSERT_FALSE(last.empty());
        std::string column = first.substr(0, first.find_first_of("0123456789"));
        int firstRow = std::stoi(first.substr(column.size())), lastRow = std::stoi(last.substr(column.size()));
        EXPECT_EQ(lastRow - firstRow, kPlans - 1);
        // The planned quantity of the first plan and the demand date of its line.
        bool quantity = false, date = false;
        for (int col = 0; col < 52; ++col) {
            std::string letters = col < 26 ? std::string(1, char('A' + col))
                                           : std::string(1, char('A' + col / 26 - 1)) + char('A' + col % 26);
            std::string ref = letters + std::to_string(firstRow);
            if (book.IsNumber(ref) && book.CellValue(ref) == "1250.125") {
                quantity = true;
                EXPECT_EQ(book.NumberFormatOf(ref).substr(0, 6), "#,##0.") << ref;
            }
            if (book.IsNumber(ref) && book.NumberFormatOf(ref) == "yyyy-mm-dd") date = true;
            EXPECT_NE(book.Text(ref), "2026-12-20") << ref << " is a date written as text";
        }
        EXPECT_TRUE(quantity);
        EXPECT_TRUE(date);
    }
}

}  // namespace
}  // namespace planlisttest
