// A table page on paper: every printed page names the print (and its part when the columns print
// in parts), the closing lines print with the last rows, a row's own number is not doubled; the
// workbook of the same page prints one page wide only while its text stays legible.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

#include "suite/base/text_table.h"
#include "suite/files/html_table.h"
#include "suite/files/page_setup.h"
#include "suite/files/table_writer.h"
#include "suite/files/xlsx_table.h"
#include "support/printed_parts.h"
#include "support/printed_words.h"
#include "support/workbook_file.h"

namespace {

using suite::PageItem;
using suite::TableCell;
using suite::TablePage;
using suite::TableRow;

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// A list of `columns` columns: a code, then quantities of seven figures; `rows` rows.
TablePage List(size_t columns, int rows) {
    TablePage page;
    page.title = "需求汇总平衡";
    page.setup.landscape = true;
    TableRow captions{TableCell("存货编码")};
    for (size_t c = 1; c < columns; ++c) captions.emplace_back("数量" + std::to_string(c));
    page.head.push_back(captions);
    for (int r = 1; r <= rows; ++r) {
        TableRow row{TableCell("01010" + std::to_string(10 + r % 80))};
        for (size_t c = 1; c < columns; ++c) row.push_back(suite::NumberCell("1234567.891", 2));
        page.body.push_back(row);
    }
    page.notes.push_back("共 " + std::to_string(rows) + " 条");
    return page;
}

TEST(TablePagePaper, EveryPageNamesThePrintAndItsPart) {
    const std::string one = suite::RenderHtmlPage(List(6, 40));
    EXPECT_NE(one.find("@top-center{content:\"需求汇总平衡\" ;"), std::string::npos) << one.substr(0, 600);
    EXPECT_EQ(one.find("部分"), std::string::npos);

    TablePage wide = List(30, 40);
    wide.leads = {29, 28};
    const std::string parts = suite::RenderHtmlPage(wide);
    // Each part is a named page whose running head says which part it is.
    EXPECT_NE(parts.find("@page part1{@top-center{content:\"需求汇总平衡 第 1 部分，共 "), std::string::npos);
    EXPECT_NE(parts.find("@page part2{@top-center{content:\"需求汇总平衡（续） 第 2 部分，共 "), std::string::npos);
    EXPECT_NE(parts.find("div.part2{page:part2}"), std::string::npos);
    // The title and the items open the first part, not a page of their own.
    EXPECT_LT(parts.find("<div class=\"part part1\">"), parts.find("<h1>"));
    // The leads print in the first part, beside the code.
    const std::string first = parts.substr(0, parts.find("<div class=\"part part2\">"));
    EXPECT_NE(first.find("<th>数量29</th>"), std::string::npos);
    EXPECT_NE(first.find("<th>数量28</th>"), std::string::npos);
    EXPECT_LT(first.find("<th>数量28</th>"), first.find("<th>数量29</th>"));  // in the order shown
}

// A column blank in every row, as the screen shows it, is left out of a list's paper wherever it
// would stand and named in the note; a form (a voucher) leaves such columns out only where its
// columns take parts. A figure in the totals only, or zeros shown as 0.00, fill their column; a
// print without rows keeps its columns.
TEST(TablePagePaper, AColumnBlankInEveryRowOfAListIsLeftOutAndNamed) {
    struct Case {
        const char* what;
        size_t columns;
        int rows;
        bool list;
        std::vector<size_t> blank;   // columns whose rows print nothing
        std::vector<size_t> zeros;   // columns showing 0.00 in every row
        std::vector<size_t> totals;  // blank columns with a figure in the totals row
        std::vector<size_t> leftOut;
    };
    std::vector<size_t> last19;
    for (size_t c = 11; c < 30; ++c) last19.push_back(c);
    const std::vector<Case> cases{
        {"a list in parts", 30, 40, true, last19, {}, {}, last19},
        {"a list in one part", 6, 40, true, {2, 4}, {}, {}, {2, 4}},
        {"a form in one part", 6, 40, false, {2, 4}, {}, {}, {}},
        {"a form in parts", 30, 40, false, last19, {}, {}, last19},
        {"a list without rows", 6, 0, true, {2, 4}, {}, {}, {}},
        {"a list of zeros and a total", 6, 40, true, {2, 3}, {4}, {3}, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TablePage page = List(c.columns, c.rows);
        page.list = c.list;
        for (TableRow& row : page.body) {
            for (size_t k : c.blank) row[k] = TableCell("");
            for (size_t k : c.zeros) row[k] = suite::NumberCell("0", 2);
        }
        if (!c.totals.empty()) {
            TableRow total(c.columns, TableCell(""));
            total[0] = TableCell("合计");
            for (size_t k : c.totals) total[k] = suite::NumberCell("12", 2);
            page.foot.push_back(total);
        }
        const testsupport::PrintedParts printed(suite::RenderHtmlPage(page));
        std::vector<std::string> named;
        for (size_t k : c.leftOut) named.push_back(page.head[0][k].text);
        EXPECT_EQ(printed.leftOut, named);
        for (const std::string& caption : named) EXPECT_FALSE(printed.Prints(caption)) << caption;
        if (c.rows > 0 && c.list) {
            EXPECT_EQ(printed.BlankColumns(), "");
        }
        if (c.leftOut.empty()) {
            EXPECT_EQ(printed.parts.front().captions.size(), c.columns);
        }
        // Left out, the blank columns take no part of their own: the parts of the filled ones alone.
        if (c.columns == 30) {
            EXPECT_EQ(printed.parts.size(), testsupport::PrintedParts(suite::RenderHtmlPage(List(11, 40))).parts.size());
        }
    }
}

// The last four rows keep to the page of the totals and the count: no print ends on a page of one
// row.
TEST(TablePagePaper, TheClosingLinesPrintWithTheLastRows) {
    TablePage page = List(6, 40);
    page.foot.push_back({TableCell("合计"), suite::NumberCell("1", 2)});
    const std::string html = suite::RenderHtmlPage(page);
    const size_t tail = html.find("<tbody class=\"tail\">");
    ASSERT_NE(tail, std::string::npos);
    // After it: the last four rows, the totals, then the count inside the same table.
    EXPECT_EQ(Count(html.substr(tail), "<tr>"), 5u);
    EXPECT_LT(html.find(">0101046<"), tail);
    EXPECT_GT(html.find(">0101047<"), tail);
    EXPECT_LT(html.find("class=\"total\"", tail), html.find("共 40 条", tail));
    EXPECT_LT(html.find("共 40 条", tail), html.find("</table>", tail));
    EXPECT_EQ(Count(html, "共 40 条"), 1u);
}

TEST(TablePagePaper, AVouchersOwnLineNumberIsTheOnlyOne) {
    TablePage page = List(30, 10);
    for (TableRow& row : page.head) row.insert(row.begin(), TableCell("行号"));
    int n = 0;
    for (TableRow& row : page.body) row.insert(row.begin(), suite::NumberCell(std::to_string(++n), -1));
    page.numberColumn = true;
    page.keys = {1};
    const std::string html = suite::RenderHtmlPage(page);
    ASSERT_NE(html.find("part2"), std::string::npos);
    EXPECT_EQ(html.find("<th>行</th>"), std::string::npos);
    EXPECT_EQ(html.find("rowspan=\"1\">行</th>"), std::string::npos);
    EXPECT_GE(Count(html, "<th>行号</th>"), 2u);
    EXPECT_GE(Count(html, "<th>存货编码</th>"), 2u);
}

// A figure merged down over rows the browser may break between (an item's 35 rows, or 3 of a
// list's rows) shows in every one of them, so that a page the rows go on to shows it too; a merge
// in the last rows, which keep together, stays, showing again at their top.
TEST(TablePagePaper, AMergeTheBrowserMayBreakShowsInEveryRow) {
    TablePage page = List(4, 40);
    auto merge = [&](size_t row, size_t column, int rows, const std::string& text) {
        page.body[row][column].rowSpan = rows;
        page.body[row][column].text = text;
        for (size_t r = row + 1; r < row + static_cast<size_t>(rows); ++r) page.body[r][column].covered = true;
    };
    merge(0, 2, 35, "9,999.00");
    merge(20, 3, 3, "8,888.00");
    merge(35, 3, 3, "7,777.00");  // rows 36 to 38; the last four from 37
    const std::string html = suite::RenderHtmlPage(page);
    EXPECT_EQ(html.find("rowspan=\"35\""), std::string::npos);
    EXPECT_EQ(html.find("rowspan=\"3\""), std::string::npos);
    EXPECT_EQ(Count(html, "9,999.00"), 35u);
    EXPECT_EQ(Count(html, "8,888.00"), 3u);
    EXPECT_EQ(Count(html, "<td></td>"), 0u);
    EXPECT_EQ(Count(html, "7,777.00"), 2u);
    EXPECT_GT(html.find("7,777.00</td>"), html.find(">0101046<"));
    EXPECT_GT(html.find("rowspan=\"2\">7,777.00"), html.find("<tbody class=\"tail\">"));
}

struct Workbooks : ::testing::Test {
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("plenmor-paper-" + std::to_string(::getpid()));
    void SetUp() override { std::filesystem::create_directories(folder); }
    void TearDown() override { std::filesystem::remove_all(folder); }
};

// Fitted to the page's width only while the 11 pt text stays at 7 pt or more; wider, it prints
// at that size over more pages, the code column and the caption row on every page.
TEST_F(Workbooks, PrintOnePageWideOnlyWhileTheTextStaysLegible) {
    const std::string narrow = (folder / "narrow.xlsx").string(), wide = (folder / "wide.xlsx").string();
    suite::WriteWorkbook(List(8, 5), narrow, "列表");
    suite::WriteWorkbook(List(30, 5), wide, "列表");
    workbooktest::Workbook fits(narrow), runsOver(wide);
    EXPECT_EQ(fits.Orientation(), "landscape");
    EXPECT_EQ(fits.FitToWidth(), 1);
    EXPECT_EQ(runsOver.Orientation(), "landscape");
    EXPECT_EQ(runsOver.FitToWidth(), 0);
    EXPECT_GE(11.0 * runsOver.Scale() / 100, 7.0);
    EXPECT_LT(runsOver.Scale(), 100);
    EXPECT_NE(runsOver.PrintTitles().find("!$A:$A"), std::string::npos) << runsOver.PrintTitles();
    const std::string captions = runsOver.Find("存货编码");
    EXPECT_NE(runsOver.PrintTitles().find("!$" + captions.substr(1) + ":$" + captions.substr(1)), std::string::npos)
        << runsOver.PrintTitles();
}

// A person's material: item codes of 10 to 13 digits, names of 17 characters, models of 40, a
// department of 17, quantities and amounts of six decimals, the print's date and a long
// condition among the items above the table.
TablePage Material() {
    TablePage page;
    page.title = "Tavrel单";
    page.items = {{"条件", TableCell("部门 第一机械加工车间设备维修保障班组甲, 需求日期 2026-12-01 至 2026-12-31, 存货分类 0101")},
                  {"打印日期", TableCell("2026-12-17")},
                  {"打印人", TableCell("演示用户")}};
    page.items[1].value.date = true;
    page.head.push_back({TableCell("存货编码"), TableCell("存货名称"), TableCell("规格型号"), TableCell("数量"),
                         TableCell("金额"), TableCell("需求日期")});
    const char* codes[] = {"0101000000101", "0101000001", "010100000010"};
    for (const char* code : codes) {
        TableCell due("2026-12-24");
        due.date = true;
        page.body.push_back({TableCell(code), TableCell("热轧圆钢棒料Q235B第一批次用料"),
                             TableCell("GB/T702-2017-D40x6000-Q235B-HOT-ROLLED-X"),
                             suite::NumberCell("1234567.123456", 6), suite::NumberCell("2839060583.125", 2), due});
    }
    page.notes.push_back("共 3 条");
    return page;
}

// The widest text each column of the table shows, a wide (CJK) character counted twice.
std::map<size_t, size_t> ShownWidths(const TablePage& page) {
    std::map<size_t, size_t> widths;
    for (const auto* rows : {&page.head, &page.body, &page.foot})
        for (const TableRow& row : *rows)
            for (size_t c = 0; c < row.size(); ++c)
                widths[c] = std::max(widths[c], suite::DisplayWidth(row[c].text));
    return widths;
}

// No value shows as ### or is cut off by its neighbour: every column of the table is as wide as
// the longest text it shows, a text of more than 40 breaks into lines. The items above the table
// take its columns as they are, spanning what they need: a long condition widens no column.
TEST_F(Workbooks, EveryColumnIsAsWideAsTheLongestTextItShows) {
    const TablePage page = Material();
    const std::string path = (folder / "material.xlsx").string(), rowByRow = (folder / "rows.xlsx").string();
    suite::WriteWorkbook(page, path, "列表");
    {
        std::unique_ptr<suite::TableWriter> writer = suite::OpenWorkbookWriter(page, rowByRow, "列表");
        for (const TableRow& row : page.body) writer->Row(row);
        writer->Finish(page);
    }
    for (const std::string& written : {path, rowByRow}) {
        workbooktest::Workbook book(written);
        for (const auto& [column, shown] : ShownWidths(page)) {
            const double width = book.ColumnWidth(static_cast<int>(column));
            if (shown > 40) {
                EXPECT_GE(width, 40.0) << "column " << column;
            } else {
                EXPECT_GE(width, shown + 1.0) << "column " << column << " shows " << shown;
                EXPECT_LE(width, std::max(shown * 1.1 + 3.0, 6.0)) << "column " << column << " shows " << shown;
            }
        }
        for (const PageItem& item : page.items) {
            const std::string caption = book.Find(item.caption);
            ASSERT_FALSE(caption.empty()) << item.caption;
            EXPECT_GE(book.CellWidth(caption), suite::DisplayWidth(item.caption) + 1.0) << item.caption;
        }
        // The sheet printing in page bands, the items stand whole within one band: there the
        // condition may take lines, its row as high as they are.
        const std::string condition = book.Find(page.items[0].value.text);
        const double needs = suite::DisplayWidth(page.items[0].value.text) + 1.0;
        if (book.FitToWidth() == 1) {
            EXPECT_FALSE(book.Wraps(condition)) << "the condition has the room of several columns";
            EXPECT_GE(book.CellWidth(condition), needs);
        } else {
            EXPECT_GE(book.RowHeight(std::stoi(condition.substr(1))), 15 * std::ceil(needs / book.CellWidth(condition)));
        }
        EXPECT_FALSE(book.Wraps(book.Find("存货名称")));
        // The print's date is a date cell, beside its caption.
        const std::vector<std::pair<std::string, std::string>> cells = book.Cells();
        auto date = std::find_if(cells.begin(), cells.end(), [](const auto& c) { return c.second == "打印日期"; });
        ASSERT_NE(date, cells.end());
        date = std::find_if(date + 1, cells.end(), [](const auto& c) { return !c.second.empty(); });
        ASSERT_NE(date, cells.end());
        EXPECT_EQ(book.NumberFormatOf(date->first), "yyyy-mm-dd");
        EXPECT_GE(book.CellWidth(date->first), 11.0);
    }

    // Over a table of two columns the condition breaks into lines, its row as high as they are.
    TablePage narrow = page;
    for (auto* rows : {&narrow.head, &narrow.body})
        for (TableRow& row : *rows) row.resize(2);
    const std::string narrowPath = (folder / "narrow.xlsx").string();
    suite::WriteWorkbook(narrow, narrowPath, "列表");
    workbooktest::Workbook book(narrowPath);
    const std::string condition = book.Find(page.items[0].value.text);
    EXPECT_TRUE(book.Wraps(condition)) << "the condition breaks into lines";
    EXPECT_GE(book.RowHeight(std::stoi(condition.substr(1))), 30.0);
}

// Printed by the spreadsheet program at the least margins, no word of a workbook stands nearer the
// paper's edge than they are: the page number prints in a band inside the bottom margin.
TEST_F(Workbooks, AtTheLeastMarginsEveryWordStandsInsideThem) {
    TablePage page = Material();
    for (int n = 0; n < 60; ++n) page.body.push_back(page.body[n % 3]);
    page.setup.top = page.setup.right = page.setup.bottom = page.setup.left = suite::kLeastMargin;
    const std::string path = (folder / "margins.xlsx").string();
    suite::WriteWorkbook(page, path, "列表");
    const testsupport::PrintedWords printed = testsupport::PrintedWords::OfWorkbook(path);
    ASSERT_FALSE(printed.pages.empty()) << "the spreadsheet program and pdftotext are installed by scripts/setup";
    for (size_t p = 0; p < printed.pages.size(); ++p) {
        EXPECT_EQ(testsupport::PrintedWords::NearTheEdge(printed.pages[p], suite::kLeastMargin), std::vector<std::string>{})
            << "page " << p + 1;
        EXPECT_NE(printed.pages[p].Text().find("第" + std::to_string(p + 1) + "页"), std::string::npos) << "page " << p + 1;
    }
}

// A voucher's workbook: its own line numbers stand apart from the code beside them, and it
// prints at 7 pt or more, one page wide only where that keeps the text at that size.
TEST_F(Workbooks, AVouchersWorkbookPrintsLegiblyWithItsLineNumbersApartFromTheCodes) {
    for (size_t columns : {6u, 12u, 30u}) {
        TablePage page = List(columns, 5);
        for (TableRow& row : page.head) row.insert(row.begin(), TableCell("行号"));
        int n = 0;
        for (TableRow& row : page.body) row.insert(row.begin(), suite::NumberCell(std::to_string(++n), -1));
        page.numberColumn = true;
        page.keys = {1};
        const std::string path = (folder / ("voucher" + std::to_string(columns) + ".xlsx")).string();
        suite::WriteWorkbook(page, path, "单据");
        workbooktest::Workbook book(path);
        const std::string captions = book.Find("行号");
        const std::string row = std::to_string(std::stoi(captions.substr(1)) + 1);
        EXPECT_EQ(book.Text("A" + row), "1");
        EXPECT_EQ(book.Alignment("A" + row), "center");
        const double printable = suite::PaperSize(page.setup).first - 20;
        EXPECT_GE(workbooktest::PrintedPoints(book, printable), 7.0) << columns << " columns";
        // Drawn in a substitute font whose columns come out a third wider, as well.
        EXPECT_GE(workbooktest::PrintedPoints(book, printable * 3 / 4), 7.0) << columns << " columns";
        if (book.FitToWidth() == 0) {
            EXPECT_NE(book.PrintTitles().find("!$A:$B"), std::string::npos) << book.PrintTitles();
        }
    }
}

}  // namespace
