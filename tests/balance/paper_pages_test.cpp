// A department's balance printed as its head prints it, read page by page on the word boxes the
// browser printed: item codes of 10 to 13 digits, names of 17 characters, models of 40, a
// department of 17, plans typed without a person, one plan of 120 lines beside 300 of one, at the
// account's six decimals and a new account's two. Every page is worth printing (a column blank in
// every row is left out and named), says its part once, its captions break between words, its
// models take no more lines than the note says, a continued item shows its stock, and a page a part
// goes on from is half full at least; every subtotal reads on paper as in the workbook.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <string>

#include "balance/window_fixture.h"
#include "suite/base/decimal.h"
#include "support/printed_parts.h"
#include "support/printed_words.h"
#include "support/workbook_file.h"

namespace balancetest {
namespace {

using suite::Decimal;
using testsupport::PrintedLine;
using testsupport::PrintedPage;
using testsupport::PrintedWord;
using testsupport::PrintedWords;

std::string Padded(int n, size_t digits) {
    const std::string text = std::to_string(n);
    return std::string(digits - text.size(), '0') + text;
}

class PaperBalanceTest : public BalanceWindowTest {
protected:
    PaperBalanceTest() {
        LengthenItems();
        // One plan of 120 lines over every item, due on days apart.
        Plan big{1, Padded(1, 10), {}};
        big.person = "";
        for (int n = 1; n <= 120; ++n)
            big.lines.push_back({1000 + n, LongItemCode(static_cast<size_t>(n % 12)), Quantity(n),
                                 "2026-12-" + Padded(15 + n % 14, 2)});
        Store(big);
        for (int n = 2; n <= 301; ++n) {
            Plan plan{n, Padded(n, 10), {{2000 + n, LongItemCode(static_cast<size_t>(n % 12)), Quantity(n)}}};
            plan.person = "";
            Store(plan);
        }
    }
    // Six digits before the point, up to 249,999, and six after it, the last of them often 0.
    static std::string Quantity(int n) {
        return std::to_string(100000 + n * 7717 % 150000) + "." + std::to_string(100000 + n * 30);
    }
};

// The span across the page of a caption, printed on one line or broken onto two.
std::optional<std::pair<double, double>> CaptionSpan(const PrintedPage& page, const std::string& caption) {
    for (const PrintedWord& w : page.words)
        if (w.text == caption) return std::pair{w.xMin, w.xMax};
    for (const PrintedWord& a : page.words)
        for (const PrintedWord& b : page.words)
            if (a.text + b.text == caption && b.yMin > a.yMin && b.yMin - a.yMax < 4 && b.xMax > a.xMin &&
                b.xMin < a.xMax)
                return std::pair{std::min(a.xMin, b.xMin), std::max(a.xMax, b.xMax)};
    return std::nullopt;
}

// The line's words standing under the span, run together.
std::string Under(const PrintedLine& line, const std::pair<double, double>& span) {
    std::string text;
    for (const PrintedWord& w : line)
        if (w.xMax > span.first && w.xMin < span.second) text += w.text;
    return text;
}

// A workbook's date ("46014") as the paper prints it.
std::string DateOf(const std::string& serial) {
    using namespace std::chrono;
    const year_month_day day{sys_days{year{1899} / December / 30} + days{std::stol(serial)}};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(day.year()), static_cast<unsigned>(day.month()),
                  static_cast<unsigned>(day.day()));
    return text;
}

// Per subtotal ("0101001000小计"), per caption, what the workbook holds: a figure, or a date as
// printed.
struct WorkbookSubtotals {
    std::map<std::string, std::map<std::string, std::string>> figures;
    std::map<std::string, std::map<std::string, bool>> isFigure;
};

WorkbookSubtotals SubtotalsOf(const std::string& path) {
    workbooktest::Workbook book(path);
    WorkbookSubtotals out;
    const std::string code = book.Find("存货编码");
    if (code.empty()) return out;
    auto columnOf = [](const std::string& ref) { return ref.substr(0, ref.find_first_of("0123456789")); };
    const int head = std::stoi(code.substr(columnOf(code).size()));
    std::map<std::string, std::string> captions;  // column letters, caption
    for (char c = 'A'; c <= 'Z'; ++c) {
        const std::string caption = book.Text(std::string(1, c) + std::to_string(head));
        if (!caption.empty()) captions[std::string(1, c)] = caption;
    }
    for (int r = head + 1; !book.Text(columnOf(code) + std::to_string(r)).empty(); ++r) {
        const std::string label = book.Text(columnOf(code) + std::to_string(r));
        if (!label.ends_with("小计")) continue;
        for (const auto& [column, caption] : captions) {
            const std::string ref = column + std::to_string(r);
            if (ref == columnOf(code) + std::to_string(r) || book.Text(ref).empty()) continue;
            const bool date = caption.find("日期") != std::string::npos;
            out.figures[label][caption] = date ? DateOf(book.CellValue(ref)) : book.Text(ref);
            out.isFigure[label][caption] = !date && book.IsNumber(ref);
        }
    }
    return out;
}

class PaperAtDecimals : public PaperBalanceTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(PaperAtDecimals, EveryPageIsWorthPrintingAndReadsAsTheWorkbook) {
    const char* const decimals = GetParam();
    SetOption("19", decimals, "AA");
    SetOption("20", decimals, "AA");
    balance::FrmMatter& w = Open();
    Do(w, "press print");
    Do(w, "press export");
    ASSERT_EQ(w.VL1.Printed().size(), 2u);
    const PrintedWords printed(w.VL1.Printed()[0].path);
    ASSERT_FALSE(printed.pages.empty()) << "chromium and poppler-utils are installed by scripts/setup";
    RecordProperty(std::string("balance_print_pages_at_") + decimals, static_cast<int>(printed.pages.size()));
    // No part holds a column blank in every row: the plans' 业务员, typed by none, is named instead.
    const testsupport::PrintedParts parts = testsupport::PrintedParts::OfFile(w.VL1.Printed()[0].path);
    EXPECT_EQ(parts.BlankColumns(), "");
    EXPECT_NE(std::find(parts.leftOut.begin(), parts.leftOut.end(), "业务员"), parts.leftOut.end());
    EXPECT_FALSE(parts.Prints("业务员"));
    const WorkbookSubtotals book = SubtotalsOf(w.VL1.Printed()[1].path);
    ASSERT_EQ(book.figures.size(), 12u);

    const std::regex part("第([0-9]+)部分，共([0-9]+)部分"), code("0[123]0[12]00[1-4]0{3,6}(小计)?"),
        rowNumber("[0-9]+"), model("GB/T.*|.*-.*|[A-Z]+"), wraps("文字至多折为([0-9]+)行");
    std::smatch m;
    const std::string first = testsupport::printed_pdf_detail::Squeezed(printed.pages.front().Text());
    const int modelLines = std::regex_search(first, m, wraps) ? std::stoi(m[1]) : 1;

    std::map<std::string, std::vector<double>> fillOfParts;  // per part, how full each page is
    std::map<std::string, std::string> stockOf;               // per item, the stock its first row shows
    int subtotalFigures = 0;
    for (size_t p = 0; p < printed.pages.size(); ++p) {
        const PrintedPage& page = printed.pages[p];
        const std::string on = "page " + std::to_string(p + 1) + ": ";
        const std::string text = testsupport::printed_pdf_detail::Squeezed(page.Text());
        // The part is named once, in the running head.
        ASSERT_TRUE(std::regex_search(text, m, part)) << on << "names no part";
        const std::string number = m[1];
        EXPECT_EQ(std::distance(std::sregex_iterator(text.begin(), text.end(), part), std::sregex_iterator()), 1)
            << on << "names its part more than once";
        const auto rowSpan = CaptionSpan(page, "行");
        const auto modelSpan = CaptionSpan(page, "规格型号");
        const auto stockSpan = CaptionSpan(page, "现存量");
        ASSERT_TRUE(rowSpan) << on;
        const std::vector<PrintedLine> lines = page.Lines();
        double top = 0, bottom = 0, numbers = page.height;
        bool content = false;
        std::string lastItem;
        int linesOfModel = 0;
        for (const PrintedLine& line : lines) {
            const bool numbered = std::regex_match(Under(line, *rowSpan), rowNumber);
            for (const PrintedWord& word : line)
                if (word.text.starts_with("第") && word.text.find("页") != std::string::npos) numbers = word.yMin;
            std::string label;
            for (const PrintedWord& word : line)
                if (std::regex_match(word.text, code)) label = word.text;
            if (numbered || !label.empty()) {
                if (top == 0) top = line.front().yMin;
                bottom = std::max(bottom, line.front().yMax);
            }
            if (modelSpan && std::regex_match(Under(line, *modelSpan), model)) {
                // A row's first line holds its code.
                linesOfModel = label.empty() ? linesOfModel + 1 : 1;
                EXPECT_LE(linesOfModel, modelLines) << on << "a model past " << modelLines << " lines";
            }
            if (label.empty()) continue;
            // Something besides the row's number and code.
            for (const PrintedWord& word : line)
                content = content || !(std::regex_match(word.text, code) || word.xMax <= rowSpan->second);
            if (label.ends_with("小计")) {
                // Each figure of the subtotal as the workbook holds it, under every caption here.
                ASSERT_TRUE(book.figures.count(label)) << on << label;
                for (const auto& [caption, value] : book.figures.at(label)) {
                    const auto span = CaptionSpan(page, caption);
                    if (!span) continue;
                    const std::string shown = Under(line, *span);
                    ++subtotalFigures;
                    const size_t point = shown.find('.');
                    const int digits = point == std::string::npos ? 0 : static_cast<int>(shown.size() - point - 1);
                    if (book.isFigure.at(label).at(caption))
                        EXPECT_TRUE(!shown.empty() && Figure(shown) == Figure(value).Round(digits))
                            << on << label << " " << caption << ": \"" << shown << "\" on paper, " << value
                            << " in the workbook";
                    else
                        EXPECT_EQ(shown, value) << on << label << " " << caption;
                }
                continue;
            }
            // An item's stock on the page's first row of it, as on its very first row.
            if (stockSpan && label != lastItem) {
                const std::string stock = Under(line, *stockSpan);
                if (!stockOf.count(label)) stockOf[label] = stock;
                EXPECT_EQ(stock, stockOf[label]) << on << label << " without its stock";
            }
            lastItem = label;
        }
        EXPECT_TRUE(content) << on << "holds only row numbers and codes";
        fillOfParts[number].push_back(top > 0 && numbers > top ? (bottom - top) / (numbers - top) : 0);
        // A caption broken onto two lines leaves no character alone ("采购单" over "位").
        double captionsFrom = top;
        for (const PrintedWord& word : page.words)
            if (word.text == "行" && word.yMax < top) captionsFrom = word.yMin - 12;
        for (const PrintedWord& word : page.words)
            if (word.yMin > captionsFrom && word.yMax < top && word.text != "行" && word.text.size() == 3 &&
                static_cast<unsigned char>(word.text[0]) >= 0xE0)
                ADD_FAILURE() << on << "a caption broken inside a word, \"" << word.text << "\" alone";
    }
    EXPECT_GE(subtotalFigures, 12 * 4);
    EXPECT_FALSE(stockOf.empty());
    for (const auto& [number, fill] : fillOfParts)
        for (size_t p = 0; p + 1 < fill.size(); ++p)
            EXPECT_GE(fill[p], 0.5) << "part " << number << ", its page " << p + 1 << " of " << fill.size()
                                    << " is " << static_cast<int>(fill[p] * 100) << " % full";
    // The running head and the rows in the page's sans-serif type.
    const std::string fonts = printed.pdf + ".fonts";
    ASSERT_EQ(std::system(("pdffonts '" + printed.pdf + "' > '" + fonts + "'").c_str()), 0);
    std::ifstream in(fonts);
    for (std::string line; std::getline(in, line);) EXPECT_EQ(line.find("Serif"), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(Decimals, PaperAtDecimals, ::testing::Values("6", "2"));

}  // namespace
}  // namespace balancetest
