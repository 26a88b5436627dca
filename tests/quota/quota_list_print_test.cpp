// The quota list's print holds every line of its condition, not the page shown: 129 quota lines
// on pages of the list, printed through headless Chromium and read back with pdftotext; the first
// page says the condition, the print date and who printed it, and the count closes the print
// under its last rows. Columns no quota fills are left out and named.
#include "quota_fixture.h"
#include "support/printed_parts.h"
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

// Quotas none has verified yet, at six and at two decimals: their 审核人 and 审核日期, blank in
// every row, are left out of the paper and named; no part holds a blank column.
class QuotaListBlankColumns : public QuotaTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(QuotaListBlankColumns, AreLeftOutAndNamed) {
    for (const char* cid : {"19", "20"})
        account.Db().Execute("update accinformation set cvalue = ? where csysid = 'AA' and cid = ?",
                             {std::string(GetParam()), std::string(cid)});
    for (int n = 1; n <= 40; ++n)
        Store({n, Code(n), false, {{n, n % 2 ? "0101" : "02", n % 3 ? "01" : "02", "1250.5"}}});
    quota::FrmInforList& w = OpenList({{"单据号", {Code(1), Code(40)}}});
    Do(w, "press print");
    ASSERT_FALSE(w.VL1.Printed().empty());
    const testsupport::PrintedParts printed = testsupport::PrintedParts::OfFile(w.VL1.Printed().back().path);
    EXPECT_EQ(printed.BlankColumns(), "");
    for (const char* caption : {"审核人", "审核日期"}) {
        EXPECT_NE(std::find(printed.leftOut.begin(), printed.leftOut.end(), caption), printed.leftOut.end()) << caption;
        EXPECT_FALSE(printed.Prints(caption)) << caption;
    }
    EXPECT_TRUE(printed.Prints("定额金额"));
}

INSTANTIATE_TEST_SUITE_P(Decimals, QuotaListBlankColumns, ::testing::Values("6", "2"));

}  // namespace
}  // namespace quotatest
