// The printed plan as a person reads it: a plan of 120 lines with long names and models prints
// each line's item, quantity, amount and demand date on one page, its line number once, the title
// on every page; the print settings dialog of the window changes the paper of the next print.
#include "plan_window/plan_window_fixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <sstream>

#include "suite/controls/print_settings_dialog.h"
#include "support/printed_words.h"
#include "support/workbook_bands.h"
#include "support/workbook_file.h"

namespace plantest {
namespace {

using testsupport::PrintedWords;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class PrintedPlanTest : public PlanWindowTest {
protected:
    // 120 lines over five items with names of 17 characters and models of 40, a department of 17.
    void StoreLongPlan() {
        const char* items[] = {"0101001", "0101002", "0101003", "0102001", "0201004"};
        for (int i = 0; i < 5; ++i)
            account.Db().Execute("update inventory set cinvname = ?, cinvstd = ? where cinvcode = ?",
                                 {std::string("热轧圆钢棒料Q235B第") + std::to_string(i) + "批次用料",
                                  "GB/T702-2017-D" + std::to_string(40 + i) + "x6000-Q235B-HOT-ROLLED-" +
                                      std::to_string(i),
                                  std::string(items[i])});
        account.Db().Execute("update department set cdepname = ? where cdepcode = '0101'",
                             {std::string("第一机械加工车间设备维修保障班组甲")});
        StoredPlan plan{1, "0000000001", "0101", true, true, false, {}};
        for (int n = 1; n <= 120; ++n)
            plan.lines.push_back({1000 + n, items[n % 5], std::to_string(1000 + n * 37) + ".125",
                                  std::to_string(1000 + n * 37)});
        Store(plan);
    }
};

TEST_F(PrintedPlanTest, EachLineOfALongPlanPrintsItsItemWithItsFiguresAndDateOnOnePage) {
    StoreLongPlan();
    plan::FrmVouch& w = OpenPlan(1);
    Do(w, "press print");
    ASSERT_EQ(w.ctlVoucher1.Printed().size(), 1u);
    const std::string page = ReadFile(w.ctlVoucher1.Printed().back().path);
    EXPECT_EQ(page.find("部分"), std::string::npos) << "the lines print in one part";
    EXPECT_EQ(page.find("<th>行</th>"), std::string::npos) << "the line number once";

    const PrintedWords printed(w.ctlVoucher1.Printed().back().path);
    ASSERT_FALSE(printed.pages.empty()) << "chromium and poppler-utils are installed by scripts/setup";
    int lines = 0;
    const std::regex figure(R"([0-9]{1,3}(,[0-9]{3})*\.[0-9]{2})");
    for (size_t p = 0; p < printed.pages.size(); ++p) {
        std::string all;
        for (const auto& word : printed.pages[p].words) all += word.text;
        EXPECT_NE(all.find("Tavrel单"), std::string::npos) << "page " << p + 1 << " has no title";
        EXPECT_TRUE(PrintedWords::Overlapping(printed.pages[p]).empty()) << "page " << p + 1;
        // A line of the table with an item code: its quantity, approved quantity, amount and date
        // beside it.
        for (const auto& line : printed.pages[p].Lines()) {
            bool item = false;
            int figures = 0, dates = 0;
            for (const auto& word : line) {
                item = item || std::regex_match(word.text, std::regex("0[12]0[12]00[1-4]"));
                figures += std::regex_match(word.text, figure);
                dates += word.text == "2026-12-20";
            }
            if (!item) continue;
            ++lines;
            EXPECT_GE(figures, 3) << "page " << p + 1;
            EXPECT_EQ(dates, 1) << "page " << p + 1;
        }
    }
    EXPECT_EQ(lines, 120);
}

// The first word of a caption (a long one wraps in its cell): the word beginning with `start`.
const testsupport::PrintedWord* WordStarting(const testsupport::PrintedPage& page, const std::string& start) {
    for (const auto& word : page.words)
        if (word.text.rfind(start, 0) == 0) return &word;
    return nullptr;
}

// On portrait paper the lines print in parts; the part with 数量 holds 主计量单位 beside it, so
// that no quantity prints without its unit.
TEST_F(PrintedPlanTest, OnPaperTooNarrowForTheLinesEachQuantityPrintsWithItsUnit) {
    StoreLongPlan();
    plan::FrmVouch& w = OpenPlan(1);
    w.ctlVoucher1.UserChangePrintSettings("<settings paper='A4' orientation='portrait'/>");
    Do(w, "press print");
    ASSERT_EQ(w.ctlVoucher1.Printed().size(), 1u);
    EXPECT_NE(ReadFile(w.ctlVoucher1.Printed().back().path).find("部分"), std::string::npos) << "printed in parts";
    const PrintedWords printed(w.ctlVoucher1.Printed().back().path);
    ASSERT_FALSE(printed.pages.empty()) << "chromium and poppler-utils are installed by scripts/setup";
    const std::regex code("0[12]0[12]00[1-4]"), figure(R"([0-9]{1,3}(,[0-9]{3})*\.[0-9]+)");
    int quantities = 0;
    for (size_t p = 0; p < printed.pages.size(); ++p) {
        const auto& page = printed.pages[p];
        const auto quantity = std::find_if(page.words.begin(), page.words.end(), [](const auto& w) { return w.text == "数量"; });
        if (quantity == page.words.end()) continue;
        const auto* unit = WordStarting(page, "主计");
        ASSERT_TRUE(unit) << "page " << p + 1 << " holds 数量 without 主计量单位";
        auto under = [](const testsupport::PrintedLine& line, const testsupport::PrintedWord& caption, const std::regex* text) {
            return std::any_of(line.begin(), line.end(), [&](const auto& w) {
                return w.xMax > caption.xMin && w.xMin < caption.xMax && (!text || std::regex_match(w.text, *text));
            });
        };
        for (const auto& line : page.Lines()) {
            const bool item = std::any_of(line.begin(), line.end(), [&](const auto& w) { return std::regex_match(w.text, code); });
            if (!item || !under(line, *quantity, &figure)) continue;
            ++quantities;
            EXPECT_TRUE(under(line, *unit, nullptr)) << "page " << p + 1 << ": a quantity without its unit";
        }
    }
    EXPECT_EQ(quantities, 120);
}

// A plan's 合计 adds up its quantities only where its lines share a unit: kilograms and sets make
// no figure; its amounts add up whatever the units. Paper and workbook hold the same total row.
TEST_F(PrintedPlanTest, AQuantityTotalPrintsOnlyWhereTheLinesShareAUnit) {
    struct Case {
        const char* why;
        const char* second;    // the second line's item: 0101002 in kilograms as 0101001, 0201004 in sets
        const char* quantity;  // the total of 数量 and of 批复数量 the workbook keeps; empty: none
    };
    const Case cases[] = {{"both in kilograms", "0101002", "2251.5"}, {"kilograms and sets", "0201004", ""}};
    long long id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ++id;
        Store({id, "000000000" + std::to_string(id), "0101", true, true, false,
               {{id * 10 + 1, "0101001", "1250.5", "1250.5"}, {id * 10 + 2, c.second, "1001", "1001"}}});
        plan::FrmVouch& w = OpenPlan(id);
        Do(w, "press export");
        ASSERT_FALSE(w.ctlVoucher1.Printed().empty());
        workbooktest::Workbook book(w.ctlVoucher1.Printed().back().path);
        const std::string total = book.Find("合计");
        ASSERT_FALSE(total.empty());
        const std::string row = total.substr(total.find_first_of("0123456789"));
        auto column = [&](const char* caption) {
            const std::string at = book.Find(caption);
            return at.substr(0, at.find_first_of("0123456789"));
        };
        for (const char* caption : {"数量", "批复数量"})
            EXPECT_EQ(book.CellValue(column(caption) + row), c.quantity) << caption;
        EXPECT_FALSE(book.CellValue(column("计划金额") + row).empty()) << "the amounts' total stays";
    }
}

// The long plan's workbook as a spreadsheet program prints it: a line whose texts keep one line
// (a model of forty letters among them) is one line high, its model's column as wide as the
// model; a date above the lines reads from the left of its cell, apart from the next caption.
TEST_F(PrintedPlanTest, TheWorkbooksLinesAreAsHighAsTheirTextsAndItsDatesStandApart) {
    StoreLongPlan();
    plan::FrmVouch& w = OpenPlan(1);
    Do(w, "press export");
    workbooktest::Workbook book(w.ctlVoucher1.Printed().back().path);
    const std::string captions = book.Find("行号"), model = book.Find("规格型号");
    ASSERT_FALSE(captions.empty());
    const int first = std::stoi(captions.substr(1)) + 1;
    const std::string column = model.substr(0, model.find_first_of("0123456789"));
    EXPECT_GE(book.ColumnWidth(column[0] - 'A'), 40.0);
    for (int r = first; r < first + 120; ++r) {
        EXPECT_LE(book.RowHeight(r), 15.0) << "row " << r << " is higher than its one line";
        EXPECT_FALSE(book.Wraps(column + std::to_string(r))) << "row " << r;
    }
    const std::string date = book.Find("单据日期");
    ASSERT_FALSE(date.empty());
    const std::string value = std::string(1, static_cast<char>(date[0] + 1)) + date.substr(1);
    EXPECT_EQ(book.NumberFormatOf(value), "yyyy-mm-dd");
    EXPECT_EQ(book.Alignment(value), "left");
}

// Through the console: printset opens the dialog, a value it cannot take is refused with the
// reason and the old value kept, 确定 stores the settings in the chosen print template, and the
// next print takes them.
TEST_F(PrintedPlanTest, ThePrintSettingsDialogChangesThePaperOfTheNextPrint) {
    Store({1, "0000000001", "0101", true, true, false, {{11, "0101001", "5", "5"}}});
    plan::FrmVouch& w = OpenPlan(1);
    Do(w, "press print");
    EXPECT_NE(ReadFile(w.ctlVoucher1.Printed().back().path).find("@page{size:297mm 210mm;"), std::string::npos);

    ui.ExpectModal("打印设置", [](suite::ModalWindow& d) {
        EXPECT_NE(d.ModalScreen().find("纸张 paper: A4"), std::string::npos) << d.ModalScreen();
        EXPECT_NE(d.ModalScreen().find("方向 orientation: 横向"), std::string::npos);
        struct Refused {
            const char* action;
            const char* why;
        };
        for (const Refused& r : {Refused{"type 纸张 A9", "纸张“A9”不认识"}, Refused{"type 方向 斜向", "方向“斜向”不认识"},
                                 Refused{"type 页边距 12 abc", "页边距“12 abc”不是 1、2 或 4 个 10 到 100 的毫米数"},
                                 Refused{"type 页边距 60", "页边距过大"}, Refused{"type 颜色 红", "没有“颜色”"},
                                 Refused{"type 页边距 5", "页边距过小 (上 5、右 5、下 5、左 5 mm): 打印机打不到纸边 10 mm 以内"},
                                 Refused{"type 页边距 0", "每边至少 10 mm"},
                                 Refused{"type 页边距 12 10 9.5 10", "页边距过小 (下 9.5 mm)"}}) {
            EXPECT_FALSE(d.ModalAction(r.action)) << r.action;
            EXPECT_NE(d.ModalRefusal().find(r.why), std::string::npos) << d.ModalRefusal();
        }
        EXPECT_NE(d.ModalScreen().find("纸张 paper: A4"), std::string::npos);
        EXPECT_TRUE(d.ModalAction("type 纸张 A3"));
        EXPECT_TRUE(d.ModalAction("type orientation 纵向"));
        EXPECT_TRUE(d.ModalAction("type 页边距 20 15 25 15"));
        EXPECT_TRUE(d.ModalAction("ok"));
    });
    Do(w, "printset");
    ui.VerifyDone();
    ASSERT_FALSE(ui.Notices().empty());
    EXPECT_EQ(ui.Notices().back(), "打印设置已存入打印模版“Tavrel单打印模版”: A3 纵向, 页边距 (上 右 下 左) 20 15 25 15 mm");
    Do(w, "press print");
    const std::string page = ReadFile(w.ctlVoucher1.Printed().back().path);
    EXPECT_NE(page.find("@page{size:297mm 420mm;margin:26mm 15mm 31mm 15mm;"), std::string::npos);

    // Cancelled: nothing changes.
    ui.ExpectModal("打印设置", [](suite::ModalWindow& d) {
        EXPECT_NE(d.ModalScreen().find("纸张 paper: A3"), std::string::npos) << d.ModalScreen();
        EXPECT_TRUE(d.ModalAction("type 纸张 A5"));
        EXPECT_TRUE(d.ModalAction("cancel"));
    });
    Do(w, "printset");
    ui.VerifyDone();
    Do(w, "press printview");
    EXPECT_NE(ReadFile(w.ctlVoucher1.Printed().back().path).find("@page{size:297mm 420mm;"), std::string::npos);
    EXPECT_NE(std::filesystem::path(w.ctlVoucher1.Printed().back().path).filename().string().find("plan-preview-"),
              std::string::npos);
}

// Settings stored in a spelling the print cannot read are named when printing and in the dialog.
TEST_F(PrintedPlanTest, StoredSettingsThatCannotBeReadAreNamed) {
    Store({1, "0000000001", "0101", true, true, false, {{11, "0101001", "5", "5"}}});
    plan::FrmVouch& w = OpenPlan(1);
    w.ctlVoucher1.UserChangePrintSettings("<settings paper='A4' orientation='upright'/>");
    Do(w, "press print");
    ASSERT_GE(ui.Notices().size(), 2u);
    EXPECT_EQ(ui.Notices()[ui.Notices().size() - 2], "打印设置无法识别, 未采用: orientation=\"upright\"");
    ui.ExpectModal("打印设置", [](suite::ModalWindow& d) {
        EXPECT_NE(d.ModalScreen().find("未采用: orientation=\"upright\""), std::string::npos) << d.ModalScreen();
        EXPECT_TRUE(d.ModalAction("cancel"));
    });
    Do(w, "printset");
    ui.VerifyDone();
}

// Margins stored narrower than a printer prints (by an older version, or typed into the
// template's settings): the print takes the least margin and says so, and so does the dialog.
TEST_F(PrintedPlanTest, StoredMarginsAPrinterCannotPrintAreWidenedAndSaid) {
    Store({1, "0000000001", "0101", true, true, false, {{11, "0101001", "5", "5"}}});
    plan::FrmVouch& w = OpenPlan(1);
    w.ctlVoucher1.UserChangePrintSettings("<settings paper='A3' margins='5 12 0 10'/>");
    Do(w, "press print");
    EXPECT_NE(ReadFile(w.ctlVoucher1.Printed().back().path).find("@page{size:420mm 297mm;margin:16mm 12mm 16mm 10mm;"),
              std::string::npos);
    // Printed, no word stands nearer the paper's edge than 10 mm: the running head and the page
    // numbers print inside the margins, beside the lines.
    const PrintedWords printed(w.ctlVoucher1.Printed().back().path);
    ASSERT_FALSE(printed.pages.empty()) << "chromium and poppler-utils are installed by scripts/setup";
    for (const auto& page : printed.pages) {
        const std::vector<std::string> near = PrintedWords::NearTheEdge(page, 10);
        EXPECT_TRUE(near.empty()) << near.size() << " words, first " << near.front();
        EXPECT_NE(page.Text().find("第1页共1页"), std::string::npos);
    }
    ASSERT_GE(ui.Notices().size(), 2u);
    const std::string said = "打印设置的页边距过小 (上 5、下 0 mm), 打印机打不到纸边 10 mm 以内: 按 10 mm 打印";
    EXPECT_EQ(ui.Notices()[ui.Notices().size() - 2], said);
    ui.ExpectModal("打印设置", [&](suite::ModalWindow& d) {
        EXPECT_NE(d.ModalScreen().find(said), std::string::npos) << d.ModalScreen();
        EXPECT_NE(d.ModalScreen().find("上 10 右 12 下 10 左 10 mm"), std::string::npos) << d.ModalScreen();
        EXPECT_TRUE(d.ModalAction("cancel"));
    });
    Do(w, "printset");
    ui.VerifyDone();
}


// The long plan's workbook as the spreadsheet program prints it, at six and at two decimals, its
// memo of forty characters: the department and the memo whole within one page band wherever they
// print, never a piece of them on a later band, no word in the margin, no amount run into the
// text beside it, and no page of the naming columns alone.
class PrintedPlanAtDecimals : public PrintedPlanTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(PrintedPlanAtDecimals, TheWorkbooksHeaderValuesStandWholeOnItsPages) {
    SetOption("AA", "19", GetParam());
    SetOption("AA", "20", GetParam());
    StoreLongPlan();
    const std::string memo = "机加车间第四季度设备检修用备件，请按月分批到货并通知领用人签收；逾期请联系计划员";
    account.Db().Execute("update qv_MaterialAppVouch set cmemo = ?", {memo});
    plan::FrmVouch& w = OpenPlan(1);
    Do(w, "press export");
    ASSERT_FALSE(w.ctlVoucher1.Printed().empty());
    const testsupport::PrintedWorkbookPages pages(w.ctlVoucher1.Printed().back().path);
    ASSERT_GT(pages.Pages(), 0u) << "the spreadsheet program and pdftotext are installed by scripts/setup";
    EXPECT_EQ(pages.ItemsNotWhole({{"部门", "第一机械加工车间设备维修保障班组甲"}, {"备注", memo}}),
              std::vector<std::string>());
    EXPECT_EQ(pages.Crowded(10), std::vector<std::string>());
    EXPECT_EQ(pages.PagesOfNamesAlone({"行号", "存货编码"}), std::vector<size_t>());
    std::cout << "[ printed  ] plan voucher workbook at " << GetParam() << " decimals: " << pages.Pages()
              << " pages\n";
}

INSTANTIATE_TEST_SUITE_P(Decimals, PrintedPlanAtDecimals, ::testing::Values("6", "2"));

}  // namespace
}  // namespace plantest
