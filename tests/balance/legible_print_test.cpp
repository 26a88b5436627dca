// The balance of twelve items printed with a department's real data (10-digit plan codes,
// quantities up to 1,000,000.00 stored with a third decimal the print rounds) is read on the
// printed word boxes: no word over another, every plan code whole, each subtotal the sum of the
// figures printed above it, rows and subtotals counted apart; the workbook's cells the same, its
// figures as printed.
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <map>
#include <string>
#include <regex>
#include <algorithm>

#include "balance/window_fixture.h"
#include "suite/base/decimal.h"
#include "support/printed_words.h"
#include "support/workbook_bands.h"
#include "support/workbook_file.h"

namespace balancetest {
namespace {

using suite::Decimal;
using testsupport::PrintedPage;
using testsupport::PrintedWords;

constexpr int kPlans = 129;
const char* const kItems[] = {"0101001", "0101002", "0101003", "0102001", "0102002", "0201001",
                              "0201003", "0201004", "0202001", "0202002", "0301001", "0301002"};

std::string PlanCode(int n) {
    std::string digits = std::to_string(n);
    return std::string(10 - digits.size(), '0') + digits;
}
// Up to 1,000,000.00; the third decimal makes the printed figures differ from the stored ones.
std::string Quantity(int n) {
    if (n % 10 == 0) return "1000000";
    return std::to_string(n * 7717 % 990000) + "." + std::to_string(n % 10) + std::to_string(n % 7) + "5";
}

class LegibleBalanceTest : public BalanceWindowTest {
protected:
    LegibleBalanceTest() {
        for (int n = 1; n <= kPlans; ++n) Store({n, PlanCode(n), {{1000 + n, kItems[n % 12], Quantity(n)}}});
    }
};

TEST_F(LegibleBalanceTest, EachPrintedSubtotalIsTheSumOfTheFiguresPrintedAboveIt) {
    balance::FrmMatter& w = Open();
    Do(w, "press print");
    ASSERT_FALSE(w.VL1.Printed().empty());
    const PrintedWords printed(w.VL1.Printed().back().path);
    ASSERT_FALSE(printed.pages.empty()) << "chromium and poppler-utils are installed by scripts/setup";

    std::map<std::string, int> codes;
    std::string all;
    // Figures of the rows since the last subtotal, by column: right-aligned, a column's figures
    // share their right edge.
    std::map<long, Decimal> sums;
    int subtotals = 0, checked = 0;
    const std::regex figure(R"(-?[0-9][0-9,]*\.[0-9]+)");
    for (size_t p = 0; p < printed.pages.size(); ++p) {
        const PrintedPage& page = printed.pages[p];
        const std::vector<std::string> over = PrintedWords::Overlapping(page);
        EXPECT_TRUE(over.empty()) << "page " << p + 1 << ": " << over.size() << " overlapping, first " << over.front();
        for (const auto& line : page.Lines()) {
            bool subtotal = false;
            for (const auto& word : line) {
                all += word.text;
                subtotal = subtotal || word.text.ends_with("小计");
                if (std::regex_match(word.text, std::regex("0{3}[0-9]*"))) ++codes[word.text];
                EXPECT_LE(word.xMax, page.width) << word.text;
            }
            if (subtotal) ++subtotals;
            for (const auto& word : line) {
                if (!std::regex_match(word.text, figure)) continue;
                const long column = std::lround(word.xMax);
                if (!subtotal) {
                    sums[column] += Figure(word.text);
                    continue;
                }
                ++checked;
                Decimal above;
                for (long c = column - 1; c <= column + 1; ++c)
                    if (sums.count(c)) above = sums[c];
                EXPECT_EQ(Figure(word.text), above) << "page " << p + 1 << ": subtotal " << word.text;
            }
            if (subtotal) sums.clear();
        }
    }
    for (const auto& [code, times] : codes) EXPECT_EQ(code.size(), 10u) << "a code cut to \"" << code << "\"";
    for (int n = 1; n <= kPlans; ++n) EXPECT_TRUE(codes.count(PlanCode(n))) << PlanCode(n);
    EXPECT_GE(subtotals, 12);
    EXPECT_GE(checked, 12 * 3);
    EXPECT_NE(all.find("共129条,小计12行"), std::string::npos);
}

TEST_F(LegibleBalanceTest, EachExportedSubtotalIsTheSumOfTheCellsAboveIt) {
    balance::FrmMatter& w = Open();
    Do(w, "press export");
    ASSERT_FALSE(w.VL1.Printed().empty());
    workbooktest::Workbook book(w.VL1.Printed().back().path);
    const std::string code = book.Find("存货编码");
    ASSERT_FALSE(code.empty());
    auto columnOf = [](const std::string& ref) { return ref.substr(0, ref.find_first_of("0123456789")); };
    const int first = std::stoi(code.substr(columnOf(code).size())) + 1;
    int subtotals = 0;
    for (const char* caption : {"需求数量", "批复数量"}) {
        const std::string at = book.Find(caption);
        ASSERT_FALSE(at.empty()) << caption;
        Decimal sum;
        for (int r = first; !book.Text(columnOf(code) + std::to_string(r)).empty(); ++r) {
            const std::string value = book.CellValue(columnOf(at) + std::to_string(r));
            if (!book.Text(columnOf(code) + std::to_string(r)).ends_with("小计")) {
                // The figure as printed, so that the subtotal is the paper's too.
                EXPECT_EQ(Figure(value).Round(6), Figure(value).Round(2)) << caption << " row " << r << ": " << value;
                sum += Figure(value);
                continue;
            }
            ++subtotals;
            // A workbook keeps numbers as doubles: equal to a millionth.
            EXPECT_EQ(Figure(value).Round(6), sum.Round(6)) << caption << " row " << r << ": " << value;
            sum = Decimal();
        }
    }
    EXPECT_EQ(subtotals, 2 * 12);
    EXPECT_NE(book.Find("共 129 条, 小计 12 行"), "");
}

// A department's balance of 422 rows, item codes of 10 to 13 digits, names of 17 characters,
// models of 40, a department of 17, quantities of six digits: the columns print in parts, and
// whatever the account's decimals the part with the item code holds on each row's line its name,
// model, department, 需求数量 and 计划采购量; the supply rules, unset, print later. Page 1 holds
// rows, every page names the print and its part, no page inside a part holds fewer than a quarter
// of a full page's rows, and a subtotal carries no row number; its date is its rows' earliest.
class PartsBalanceTest : public BalanceWindowTest {
protected:
    PartsBalanceTest() {
        LengthenItems();
        // Six digits before the point, up to 249,999, and six after it.
        for (int n = 1; n <= 422; ++n)
            Store({n, PlanCode(n), {{1000 + n, LongItemCode(static_cast<size_t>(n % 12)),
                                     std::to_string(100000 + n * 7717 % 150000) + "." + std::to_string(100000 + n * 3)}}});
    }
};

// The word of a caption on a page; none when the page lacks it.
const testsupport::PrintedWord* CaptionOn(const PrintedPage& page, const std::string& caption) {
    for (const auto& word : page.words)
        if (word.text == caption) return &word;
    return nullptr;
}

// Whether a word of the line stands under the caption: their spans across the page overlap.
bool UnderCaption(const testsupport::PrintedLine& line, const testsupport::PrintedWord& caption,
                  const std::regex& text) {
    return std::any_of(line.begin(), line.end(), [&](const testsupport::PrintedWord& w) {
        return w.xMax > caption.xMin && w.xMin < caption.xMax && std::regex_match(w.text, text);
    });
}

// The widest account the tests make, six decimals, and a new account's two.
class PartsAtDecimals : public PartsBalanceTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(PartsAtDecimals, TheItemsPartHoldsItsNameAndPurchaseAndEveryPageHoldsRows) {
    const std::regex part("第([0-9]+)部分，共([0-9]+)部分"), code("0[123]0[12]00[1-4]0{3,6}(小计)?"),
        name("热轧.*");
    const char* const decimals = GetParam();
    SetOption("19", decimals, "AA");
    SetOption("20", decimals, "AA");
    const std::regex figure(R"(-?[0-9]{1,3}(,[0-9]{3})*\.[0-9]{)" + std::string(decimals) + "}");
    balance::FrmMatter& w = Open();
    Do(w, "press print");
    ASSERT_FALSE(w.VL1.Printed().empty());
    const PrintedWords printed(w.VL1.Printed().back().path);
    ASSERT_FALSE(printed.pages.empty()) << "chromium and poppler-utils are installed by scripts/setup";
    int itemRows = 0;
    std::map<std::string, std::vector<int>> rowsOnPages;  // per part, the item rows of each page
    for (size_t p = 0; p < printed.pages.size(); ++p) {
        const PrintedPage& page = printed.pages[p];
        const std::string text = page.Text();
        EXPECT_NE(text.find("需求汇总平衡"), std::string::npos) << "page " << p + 1 << " has no title";
        const std::vector<std::string> near = PrintedWords::NearTheEdge(page, 10);
        EXPECT_TRUE(near.empty()) << "page " << p + 1 << ": " << near.size() << " words, first " << near.front();
        std::smatch m;
        ASSERT_TRUE(std::regex_search(text, m, part)) << "page " << p + 1 << " names no part";
        int rows = 0;
        for (const auto& line : page.Lines()) {
            auto has = [&](const std::regex& r) {
                return std::any_of(line.begin(), line.end(), [&](const auto& w) { return std::regex_match(w.text, r); });
            };
            const bool subtotal =
                std::any_of(line.begin(), line.end(), [](const auto& w) { return w.text.ends_with("小计"); });
            if (!has(code)) continue;
            ++rows;
            if (subtotal) {
                EXPECT_TRUE(std::regex_match(line.front().text, code)) << "page " << p + 1 << ": a numbered subtotal";
            }
            if (m[1] != "1") continue;
            ++itemRows;
            const auto* named = CaptionOn(page, "存货名称");
            const auto* purchase = CaptionOn(page, "计划采购量");
            ASSERT_TRUE(named && purchase) << "page " << p + 1;
            EXPECT_TRUE(subtotal || UnderCaption(line, *named, name)) << "page " << p + 1 << ": a row without its name";
            EXPECT_TRUE(UnderCaption(line, *purchase, figure)) << "page " << p + 1 << ": a row without 计划采购量";
        }
        rowsOnPages[m[1]].push_back(rows);
        if (m[1] != "1") continue;
        for (const char* caption : {"存货编码", "存货名称", "规格型号", "部门", "需求数量", "计划采购量"})
            EXPECT_TRUE(CaptionOn(page, caption)) << "page " << p + 1 << " lacks " << caption;
        for (const char* caption : {"最低供应量", "供应倍数"})
            EXPECT_FALSE(CaptionOn(page, caption)) << "page " << p + 1 << " holds " << caption;
    }
    EXPECT_EQ(itemRows, 422 + 12);
    EXPECT_GE(rowsOnPages.size(), 2u);
    for (const auto& [number, pages] : rowsOnPages) {
        const int full = *std::max_element(pages.begin(), pages.end());
        for (size_t p = 0; p + 1 < pages.size(); ++p)
            EXPECT_GE(4 * pages[p], full) << "part " << number << ", its page " << p + 1 << " of " << pages.size()
                                          << " holds " << pages[p] << " rows of " << full;
        EXPECT_GE(pages.back(), 3) << "part " << number << " ends on a page of " << pages.back();
    }
    // The closing count prints under the last rows of the last part.
    EXPECT_NE(printed.pages.back().Text().find("共422条"), std::string::npos);
}

// The same balance's workbook as the spreadsheet program prints it: no page band of the naming
// columns alone beside columns empty in every row (业务员 among them), no word in the margin and
// no figure run into the text beside it.
TEST_P(PartsAtDecimals, TheWorkbookPrintsNoBandOfNamesAlone) {
    SetOption("19", GetParam(), "AA");
    SetOption("20", GetParam(), "AA");
    balance::FrmMatter& w = Open();
    Do(w, "press export");
    ASSERT_FALSE(w.VL1.Printed().empty());
    const testsupport::PrintedWorkbookPages pages(w.VL1.Printed().back().path);
    ASSERT_GT(pages.Pages(), 0u) << "the spreadsheet program and pdftotext are installed by scripts/setup";
    EXPECT_EQ(pages.PagesOfNamesAlone({"存货编码", "单据编号", "存货名称"}), std::vector<size_t>());
    EXPECT_EQ(pages.Crowded(10), std::vector<std::string>());
    std::cout << "[ printed  ] balance workbook at " << GetParam() << " decimals: " << pages.Pages() << " pages\n";
}

INSTANTIATE_TEST_SUITE_P(Decimals, PartsAtDecimals, ::testing::Values("6", "2"));

}  // namespace
}  // namespace balancetest
