// The quota list's print holds every line of its condition, not the page shown: 129 quota lines
// on pages of the list, printed through headless Chromium and read back with pdftotext; the first
// page says the condition, the print date and who printed it, and the count closes the print
// under its last rows.
#include "quota_fixture.h"
#include "support/printed_pdf.h"

namespace quotatest {
namespace {

using testsupport::PrintedPdf;
using testsupport::Squeezed;

constexpr int kQuotas = 129;

std::string Code(int n) { return testsupport::NumberedCode("D", n); }

class QuotaListPrint : public QuotaTest {
protected:
    void SetUp() override {
        const char* indicators[] = {"01", "02", "03"};
        for (int n = 1; n <= kQuotas; ++n)
            Store({n, Code(n), n % 2 == 0, {{n, n % 2 ? "0101" : "02", indicators[n % 3], std::to_string(n) + "00"}}});
        // Outside the condition: never printed.
        Store({500, "E0001", false, {{500, "0101", "01", "1"}}});
    }
};

TEST_F(QuotaListPrint, EveryLineOfTheConditionIsPrintedWithConditionDateAndUserFirst) {
    quota::FrmInforList& w = OpenList({{"单据号", {Code(1), Code(kQuotas)}}});
    Do(w, "press print");
    ASSERT_FALSE(w.VL1.Printed().empty());
    const std::string path = w.VL1.Printed().back().path;
    EXPECT_NE(path.find("quota-list-print-"), std::string::npos) << path;
    PrintedPdf pdf(path);
    ASSERT_GT(pdf.pages.size(), 1u) << "chromium and pdftotext are installed by scripts/setup";

    std::vector<int> codes;
    for (const std::string& page : pdf.pages) {
        EXPECT_TRUE(testsupport::NumberedCodesOn(page, "E").empty()) << "a quota outside the condition was printed";
        for (int n : testsupport::NumberedCodesOn(page, "D")) codes.push_back(n);
    }
    std::sort(codes.begin(), codes.end());
    std::vector<int> expected;
    for (int n = 1; n <= kQuotas; ++n) expected.push_back(n);
    // Codes may also stand in the printed condition on the first page.
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    EXPECT_EQ(codes, expected);

    const std::string first = Squeezed(pdf.pages.front());
    for (const std::string& text : {std::string("条件"), Code(1), Code(kQuotas), std::string("打印日期"),
                                    std::string("2026-12-14"), std::string("打印人"), std::string("演示用户")})
        EXPECT_NE(first.find(text), std::string::npos) << text << " not on the first page:\n" << pdf.pages.front();
    EXPECT_NE(Squeezed(pdf.pages.back()).find("共" + std::to_string(kQuotas) + "条"), std::string::npos)
        << pdf.pages.back();
    // The count closes a page of rows, never one row alone.
    EXPECT_GE(testsupport::NumberedCodesOn(pdf.pages.back(), "D").size(), 3u) << pdf.pages.back();
}

}  // namespace
}  // namespace quotatest
