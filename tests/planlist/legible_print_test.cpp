// The plan list and the tracking list printed with a department's real data (205 plans of 10-digit
// codes, quantities up to 1,000,000.00, item names of 17 characters, models of 40, a department
// of 17, a memo of 40) are read on the printed word boxes: every code whole, no word drawn over
// another, at least 25 plan rows a page, the approval state in words, a title on every page, and
// the part that holds a row's item holds its quantities; the exported workbook holds the same and
// prints its codes legibly.
#include "planlist/planlist_fixture.h"

#include <iostream>
#include <map>
#include <regex>

#include "support/document_builder.h"
#include "support/printed_pdf.h"
#include "support/printed_words.h"
#include "support/printing_plan.h"
#include "support/workbook_bands.h"
#include "support/workbook_file.h"

namespace planlisttest {
namespace {

using testsupport::PrintedPage;
using testsupport::PrintedWords;

constexpr int kPlans = 205;
const char* const kMemo = "机加车间第四季度设备检修用备件，请按月分批到货并通知领用人签收；逾期请联系计划员";

std::string Padded(int n, size_t digits) {
    std::string text = std::to_string(n);
    return std::string(digits - text.size(), '0') + text;
}
std::string PlanCode(int n) { return Padded(n, 10); }
std::string RequisitionCode(int n) { return "2026" + Padded(n, 6); }
// Up to 1,000,000.00, with a third decimal the print rounds.
std::string Quantity(int n) { return n % 9 == 0 ? "1000000" : std::to_string(123456 + n * 6791) + "." + Padded(n % 100, 2) + "5"; }

const std::vector<std::string> kStates = {"未提交", "审批中", "审批通过", "审批未通过"};

class LegiblePrintTest : public PlanListTest {
protected:
    LegiblePrintTest() : PlanListTest(50) {
        const char* items[] = {"0101001", "0101002", "0101003", "0102001", "0201004"};
        const char* names[] = {"热轧圆钢棒料Q235B第一批次用料", "冷轧钢板十毫米厚机加车间检修用料板",
                               "等边角钢五十乘五钢结构平台用料板材", "抗磨液压油四十六号设备润滑用油桶装",
                               "深沟球轴承六二零五电机维修备件套装"};
        for (size_t i = 0; i < 5; ++i)
            account.Db().Execute("update inventory set cinvname = ?, cinvstd = ? where cinvcode = ?",
                                 {names[i], "GB/T702-2017-D4" + std::to_string(i) + "x6000-Q235B-HOT-ROLLED-X",
                                  items[i]});
        account.Db().Execute("update department set cdepname = ? where cdepcode = '0101'",
                             {std::string("第一机械加工车间设备维修保障班组甲")});
        const std::optional<int> states[] = {std::nullopt, flow::kSubmitted, flow::kApproved, flow::kDisapproved};
        for (int n = 1; n <= kPlans; ++n) {
            Plan plan{n, PlanCode(n), "0101", n % 4 == 2, false, {}, states[n % 4]};
            plan.lines.push_back({1000 + n, items[n % 5], Quantity(n), Quantity(n), RequisitionCode(n), "", "", "", "",
                                  std::to_string(5000 + n)});
            Store(plan);
            testsupport::DocumentBuilder(account.Db(), testsupport::kPurchaseRequisition)
                .Id(10000 + n)
                .Code(RequisitionCode(n))
                .Date("2026-12-05")
                .Line(testsupport::DocumentLine(5000 + n).Item(items[n % 5]).Quantity(Quantity(n)))
                .Insert();
        }
        account.Db().Execute("update qv_MaterialAppVouch set cmemo = ?", {std::string(kMemo)});
    }

    // Words no reader could take apart: none over another, none past the paper's edge.
    static void ExpectLegible(const PrintedWords& printed) {
        ASSERT_FALSE(printed.pages.empty()) << "chromium and poppler-utils are installed by scripts/setup";
        for (size_t p = 0; p < printed.pages.size(); ++p) {
            const PrintedPage& page = printed.pages[p];
            const std::vector<std::string> over = PrintedWords::Overlapping(page);
            EXPECT_TRUE(over.empty()) << "page " << p + 1 << ": " << over.size() << " overlapping, first "
                                      << over.front();
            for (const auto& w : page.words)
                EXPECT_TRUE(w.xMin >= 0 && w.xMax <= page.width && w.yMax <= page.height)
                    << "page " << p + 1 << ": \"" << w.text << "\" runs off the paper";
            // The browser's own date and title line stays off the page.
            for (const auto& w : page.words)
                EXPECT_FALSE(std::regex_match(w.text, std::regex(R"(\d+/\d+/\d+,?)"))) << w.text;
        }
    }

    // How often each word of ten digits starting "000" (a plan code or a cut one) is printed.
    static std::map<std::string, int> CodesPrinted(const PrintedWords& printed) {
        std::map<std::string, int> codes;
        for (const PrintedPage& page : printed.pages)
            for (const auto& w : page.words)
                if (std::regex_match(w.text, std::regex("0{3}[0-9]*"))) ++codes[w.text];
        return codes;
    }

    // The part each page belongs to (1 when the columns print in one part); every page must carry
    // the title, and its part when there are parts.
    static std::vector<int> PartsOf(const PrintedWords& printed, const std::string& title) {
        std::vector<int> parts;
        const std::regex part("第([0-9]+)部分，共([0-9]+)部分");
        for (size_t p = 0; p < printed.pages.size(); ++p) {
            const std::string text = printed.pages[p].Text();
            EXPECT_NE(text.find(title), std::string::npos) << "page " << p + 1 << " has no title";
            std::smatch m;
            parts.push_back(std::regex_search(text, m, part) ? std::stoi(m[1]) : 1);
            if (p > 0 && parts[p] != parts[p - 1]) {
                EXPECT_EQ(parts[p], parts[p - 1] + 1) << "page " << p + 1;
            }
        }
        return parts;
    }

    // The pages of the first part show 存货编码, 数量 and 批复数量, and each of their rows an item
    // code beside its figures; every part repeats the item code.
    static void ExpectItemsWithTheirQuantities(const PrintedWords& printed, const std::vector<int>& parts) {
        int rows = 0;
        const std::regex figure(R"([0-9]{1,3}(,[0-9]{3})*\.[0-9]{2})");
        for (size_t p = 0; p < printed.pages.size(); ++p) {
            const std::string text = printed.pages[p].Text();
            EXPECT_NE(text.find("存货编码"), std::string::npos) << "page " << p + 1 << " of part " << parts[p];
            if (parts[p] != 1) continue;
            EXPECT_NE(text.find("批复数量"), std::string::npos) << "page " << p + 1;
            for (int figures : printed.pages[p].FiguresBesideItems(std::regex("0[123]0[12]00[1-4]"), figure)) {
                ++rows;
                EXPECT_GE(figures, 2) << "page " << p + 1 << ": an item without its quantities";
            }
        }
        EXPECT_GE(rows, kPlans);
    }

    static void ExpectEveryPlanCodeWhole(const PrintedWords& printed) {
        const std::map<std::string, int> codes = CodesPrinted(printed);
        for (const auto& [code, times] : codes) EXPECT_EQ(code.size(), 10u) << "a code cut to \"" << code << "\"";
        for (int n = 1; n <= kPlans; ++n) EXPECT_TRUE(codes.count(PlanCode(n))) << PlanCode(n) << " not printed whole";
    }
};

TEST_F(LegiblePrintTest, ThePlanListPrintsEveryValueWholeAtTwentyFiveRowsAPageWithItsStatesInWords) {
    auto& w = OpenList();
    ui.ExpectColumnDialog("7201", [](suite::ColumnLayout l) -> std::optional<suite::ColumnLayout> {
        suite::LayoutColumn* state = l.Find("iverifystate");
        if (state) state->shown = true;
        return l;
    });
    Do(w, "press column");
    ui.VerifyDone();
    Do(w, "press print");
    ASSERT_FALSE(w.VL1.Printed().empty());
    const PrintedWords printed(w.VL1.Printed().back().path);
    ExpectLegible(printed);
    ExpectEveryPlanCodeWhole(printed);

    // Rows a page: the plan codes on it. Only the last page of each part of the columns may hold
    // fewer than 25. Every page carries the title and, the columns printing in parts, its part.
    const size_t pages = printed.pages.size();
    const std::vector<int> parts = PartsOf(printed, "Tavrel单列表");
    for (size_t p = 0; p < pages; ++p) {
        int rows = 0;
        for (const auto& word : printed.pages[p].words) rows += word.text.size() == 10 && word.text.starts_with("000");
        // The part of the codes and quantities keeps its rows to one line; a part with the memo
        // wraps it into two.
        if (p + 1 < pages && parts[p] == parts[p + 1]) {
            EXPECT_GE(rows, parts[p] == 1 ? 25 : 15) << "page " << p + 1 << " of part " << parts[p];
        }
    }
    ExpectItemsWithTheirQuantities(printed, parts);

    std::map<std::string, int> states;
    bool million = false;
    for (const PrintedPage& page : printed.pages)
        for (const auto& word : page.words) {
            if (std::find(kStates.begin(), kStates.end(), word.text) != kStates.end()) ++states[word.text];
            million = million || word.text == "1,000,000.00";
        }
    for (const std::string& state : kStates) EXPECT_GT(states[state], 0) << state;
    EXPECT_TRUE(million);

    // The workbook: codes as stored, the state in the same words.
    Do(w, "press export");
    workbooktest::Workbook book(w.VL1.Printed().back().path);
    // Printed from the spreadsheet program: landscape, its codes at 7 pt or more, the head rows
    // and the columns that name a row (单据编号, 存货编码, 存货名称, moved to the front) on every
    // page, its pages counted.
    EXPECT_EQ(book.Orientation(), "landscape");
    EXPECT_GE(workbooktest::PrintedPoints(book, 297 - 20), 7.0);  // A4 landscape within its margins
    const std::string captions = book.Find("单据编号");
    ASSERT_EQ(captions.substr(0, 1), "A");
    EXPECT_EQ(book.Find("存货编码").substr(0, 1), "B");
    EXPECT_EQ(book.Find("存货名称").substr(0, 1), "C");
    EXPECT_NE(book.PrintTitles().find("!$A:$C"), std::string::npos) << book.PrintTitles();
    EXPECT_NE(book.PrintTitles().find("!$" + captions.substr(1) + ":$" + captions.substr(1)), std::string::npos)
        << book.PrintTitles();
    EXPECT_NE(book.Footer().find("&P"), std::string::npos) << book.Footer();
    EXPECT_NE(book.Footer().find("&N"), std::string::npos) << book.Footer();
    // And as the spreadsheet program prints it as saved: every page names its rows.
    EXPECT_EQ(testsupport::CaptionsMissingFromPrintedPages(w.VL1.Printed().back().path, {"单据编号", "存货编码", "存货名称"}), "");
    const std::string code = book.Find("单据编号"), state = book.Find("审批状态");
    ASSERT_FALSE(code.empty());
    ASSERT_FALSE(state.empty());
    auto column = [](const std::string& ref) { return ref.substr(0, ref.find_first_of("0123456789")); };
    const int first = std::stoi(code.substr(column(code).size())) + 1;
    std::map<std::string, int> exportedStates;
    for (int r = first; r < first + kPlans; ++r) {
        const std::string text = book.Text(column(code) + std::to_string(r));
        EXPECT_TRUE(text.size() == 10 && text.starts_with("0000000")) << text;
        ++exportedStates[book.Text(column(state) + std::to_string(r))];
    }
    EXPECT_EQ(exportedStates.size(), kStates.size());
    for (const std::string& s : kStates) EXPECT_EQ(exportedStates[s], s == "审批中" ? 52 : 51) << s;
}

TEST_F(LegiblePrintTest, TheTrackingListPrintsItsPlanAndRequisitionCodesWhole) {
    auto& w = OpenTrack();
    Do(w, "press print");
    ASSERT_FALSE(w.VL1.Printed().empty());
    const PrintedWords printed(w.VL1.Printed().back().path);
    RecordProperty("tracking_print_pages", static_cast<int>(printed.pages.size()));
    ExpectLegible(printed);
    ExpectEveryPlanCodeWhole(printed);
    std::map<std::string, int> requisitions;
    for (const PrintedPage& page : printed.pages)
        for (const auto& word : page.words)
            if (word.text.starts_with("2026") && word.text.find('-') == std::string::npos) ++requisitions[word.text];
    for (const auto& [code, times] : requisitions) EXPECT_EQ(code.size(), 10u) << "a code cut to \"" << code << "\"";
    for (int n = 1; n <= kPlans; ++n) EXPECT_TRUE(requisitions.count(RequisitionCode(n))) << RequisitionCode(n);
    ExpectItemsWithTheirQuantities(printed, PartsOf(printed, "计划跟踪"));
    // Every part names the item by its name too.
    for (size_t p = 0; p < printed.pages.size(); ++p)
        EXPECT_NE(printed.pages[p].Text().find("存货名称"), std::string::npos) << "page " << p + 1;

    // Printed from the spreadsheet program, the workbook repeats the columns that name a row.
    Do(w, "press export");
    workbooktest::Workbook book(w.VL1.Printed().back().path);
    for (const char* caption : {"单据编号", "存货编码", "存货名称"})
        EXPECT_TRUE(book.OnEveryPage(caption)) << caption << ": " << book.PrintTitles();
    // And as the spreadsheet program prints it as saved: every page names its rows.
    EXPECT_EQ(testsupport::CaptionsMissingFromPrintedPages(w.VL1.Printed().back().path, {"单据编号", "存货编码", "存货名称"}), "");
}


// The plan list's and the tracking's workbooks as the spreadsheet program prints them, at six and
// at two decimals: no page band of the naming columns alone (the empty 备注 among them), the print
// date and the printing person whole beside their captions wherever they print, no word in the
// margin and no figure run into the text beside it.
class WorkbookPagesAtDecimals : public LegiblePrintTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(WorkbookPagesAtDecimals, NoBandOfNamesAloneAndTheItemsWhole) {
    SetOption("AA", "19", GetParam());
    SetOption("AA", "20", GetParam());
    const std::vector<testsupport::WorkbookItem> items{{"打印日期", station->services->Time().Today()},
                                                       {"打印人", station->login->cUserName()}};
    auto check = [&](const char* which, suite::Form& w, const auto& list) {
        SCOPED_TRACE(which);
        Do(w, "press export");
        ASSERT_FALSE(list.Printed().empty());
        const testsupport::PrintedWorkbookPages pages(list.Printed().back().path);
        ASSERT_GT(pages.Pages(), 0u) << "the spreadsheet program and pdftotext are installed by scripts/setup";
        EXPECT_EQ(pages.PagesOfNamesAlone({"单据编号", "存货编码", "存货名称"}), std::vector<size_t>());
        EXPECT_EQ(pages.ItemsNotWhole(items), std::vector<std::string>());
        EXPECT_EQ(pages.Crowded(10), std::vector<std::string>());
        std::cout << "[ printed  ] " << which << " workbook at " << GetParam() << " decimals: " << pages.Pages()
                  << " pages\n";
    };
    auto& list = OpenList();
    check("plan list", list, list.VL1);
    auto& track = OpenTrack();
    check("tracking", track, track.VL1);
}

INSTANTIATE_TEST_SUITE_P(Decimals, WorkbookPagesAtDecimals, ::testing::Values("6", "2"));

// The plan-list workbook of 205 plans without a memo beside a plan of 120 lines in nine units with
// the memo, its department's name in brackets: at six and at two decimals no band prints the naming
// columns beside the nearly empty 备注 alone, no word stands in the margin, none runs into another.
TEST_F(LegiblePrintTest, TheListWorkbookWithOneLongPlanPrintsNoBandOfNamesAlone) {
    account.Db().Execute("update qv_MaterialAppVouch set cmemo = NULL");
    testsupport::StorePrintingPlan(account.Db(), 1000, PlanCode(1000));
    for (const char* decimals : {"6", "2"}) {
        SCOPED_TRACE(std::string(decimals) + " decimals");
        SetOption("AA", "19", decimals);
        SetOption("AA", "20", decimals);
        auto& list = OpenList();
        Do(list, "press export");
        ASSERT_FALSE(list.VL1.Printed().empty());
        const testsupport::PrintedWorkbookPages pages(list.VL1.Printed().back().path);
        ASSERT_GT(pages.Pages(), 0u) << "the spreadsheet program and pdftotext are installed by scripts/setup";
        EXPECT_EQ(pages.PagesOfNamesAlone({"单据编号", "存货编码", "存货名称"}), std::vector<size_t>());
        EXPECT_EQ(pages.ItemsNotWhole({{"打印日期", station->services->Time().Today()}}), std::vector<std::string>());
        EXPECT_EQ(pages.Crowded(10), std::vector<std::string>());
        std::cout << "[ printed  ] plan-list workbook with the long plan at " << decimals << " decimals: "
                  << pages.Pages() << " pages\n";
    }
}

}  // namespace
}  // namespace planlisttest
