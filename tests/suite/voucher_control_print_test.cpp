#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "suite/base/error.h"
#include "suite/base/session.h"
#include "suite/controls/voucher_control.h"
#include "voucher_fixture.h"
#include "support/workbook_file.h"

namespace {

using suite::VoucherControl;
using namespace vouchertest;
using workbooktest::Workbook;
namespace fs = std::filesystem;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

suite::Recordset FixedRows(const std::vector<std::pair<std::string, std::string>>& rows) {
    suite::FieldInfo name, text;
    name.name = "cname";
    text.name = "ctext";
    std::vector<std::vector<suite::FieldValue>> values;
    for (const auto& [n, t] : rows)
        values.push_back({suite::FieldValue(suite::FieldValue::Kind::Text, n),
                          suite::FieldValue(suite::FieldValue::Kind::Text, t)});
    return suite::Recordset({name, text}, values);
}

struct PrintTest : ::testing::Test {
    fs::path folder = fs::temp_directory_path() / ("plenmor-print-" + std::to_string(::getpid()));
    suite::CallLog log;
    VoucherControl vc;

    void SetUp() override {
        fs::remove_all(folder);
        ShowStored(vc, 0);
        vc.SetCallLog(&log);
        vc.SetOutputFolder((folder / "out").string());  // created on first use
    }
    void TearDown() override { fs::remove_all(folder); }
};

// A print template: fewer columns than the control shows, a date, an optional item left empty,
// a total column, and an item printed under the lines.
std::vector<suite::TemplateItem> PrintTemplate() {
    auto date = Item(0, "ddate", "日期", 2);
    date.dataType = 'D';
    auto quantity = Item(1, "iquantity", "数量", 2);
    quantity.dataType = 'N';
    quantity.total = true;
    return {Item(0, "ccode", "单据编号", 1, true, true), date, Item(0, "crdname", "需求类型", 3),
            Item(0, "cdepname", "部门", 4), Item(1, "cinvcode", "存货编码", 1), quantity,
            Item(2, "cmemo", "备注", 1)};
}

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST_F(PrintTest, PrintedPageIsLaidOutLikeThePaperForm) {
    vc.SetDecimals(1, "iquantity", 2);
    vc.SetVoucherState(suite::kVoucherEditing);
    vc.SetHeaderText("cmemo", "<b>急件</b> & 备注");
    EXPECT_EQ(vc.DoPrint(PrintTemplate(), FixedRows({{"title", "Tavrel单"}, {"orientation", "landscape"},
                                                     {"footer", "审核:"}}), true), 0);
    ASSERT_EQ(vc.Printed().size(), 1u);
    EXPECT_EQ(vc.Printed()[0].kind, "print");
    std::string page = ReadFile(vc.Printed()[0].path);
    EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
    EXPECT_NE(page.find("<h1>Tavrel单</h1>"), std::string::npos);
    EXPECT_NE(page.find("@page{size:297mm 210mm;"), std::string::npos);
    EXPECT_NE(page.find("counter(page)"), std::string::npos);
    // Three header items in one row; the empty optional one is left out, the date has no time.
    EXPECT_NE(page.find("<tr><th>单据编号：</th><td>0001</td><th>日期：</th><td class=\"date\">2024-03-05</td>"
                        "<th>部门：</th><td>机加车间</td></tr>"),
              std::string::npos)
        << page;
    EXPECT_EQ(page.find("需求类型"), std::string::npos);
    EXPECT_EQ(page.find("T00:00:00"), std::string::npos);
    // The template's columns only, a total row, then the item under the lines and the fixed text.
    // A caption wider than its column may break between its words only.
    EXPECT_NE(page.find("<thead><tr><th>行号</th><th>存货<wbr>编码</th><th>数量</th></tr>"), std::string::npos);
    EXPECT_EQ(page.find("仓库"), std::string::npos);
    EXPECT_NE(page.find("<td class=\"number\">12.50</td>"), std::string::npos);  // display decimals
    EXPECT_NE(page.find("<tr class=\"total\"><td>合计</td><td></td><td class=\"number\">15.50</td></tr>"),
              std::string::npos);
    size_t lines = page.find("</table>"), memo = page.find("&lt;b&gt;急件&lt;/b&gt; &amp; 备注");
    EXPECT_NE(memo, std::string::npos);
    EXPECT_GT(memo, page.find("合计"));
    EXPECT_GT(page.find("审核:"), lines);
    EXPECT_EQ(page.find("<b>急件"), std::string::npos);
    EXPECT_EQ(vc.bodyText(1, "iquantity"), "12.5");  // stored values stay unrounded
    EXPECT_EQ(log.Count("VoucherControl", "DoPrint"), 1u);
}

// Settings in another spelling (the printer's numbers, elements, one margin) are taken; what
// cannot be read is named for the person, never dropped without a word. The browser's top and
// bottom margins hold the bands of the running head and the page numbers (6 mm each) as well.
TEST_F(PrintTest, PaperComesFromTheTemplateThenFromStoredSettings) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> fixed;
        const char* rule;
        const char* unread;
    };
    const Case cases[] = {
        {{}, "@page{size:210mm 297mm;margin:18mm 10mm 20mm 10mm;", ""},
        {{{"paper", "A3"}, {"orientation", "横向"}}, "@page{size:420mm 297mm;", ""},
        {{{"orientation", "landscape"}, {"settings", "<settings orientation='portrait' margins='20,15'/>"}},
         "@page{size:210mm 297mm;margin:26mm 15mm 26mm 15mm;", ""},
        {{{"settings", "<Print Orientation=\"2\" Paper=\"8\" Left=\"25\"/>"}}, "@page{size:420mm 297mm;margin:18mm 10mm 20mm 25mm;",
         ""},
        {{{"settings", "<settings><paper>a5</paper><orientation>1</orientation></settings>"}}, "@page{size:148mm 210mm;",
         ""},
        {{{"paper", "A9"}, {"margins", "-3"}, {"settings", "not xml"}}, "@page{size:210mm 297mm;margin:18mm",
         "打印设置无法识别, 未采用: paper=\"A9\", margins=\"-3\", not xml"},
        {{{"settings", "<settings paper='A4' Orientation='sideways' duplex='1'/>"}}, "@page{size:210mm 297mm;",
         "打印设置无法识别, 未采用: Orientation=\"sideways\", duplex=\"1\""},
    };
    for (const Case& c : cases) {
        vc.DoPreview(PrintTemplate(), FixedRows(c.fixed), true);
        std::string page = ReadFile(vc.Printed().back().path);
        EXPECT_NE(page.find(c.rule), std::string::npos) << c.rule;
        EXPECT_EQ(page.find("A9"), std::string::npos);  // settings are not printed as texts
        EXPECT_EQ(vc.Printed().back().unread, c.unread);
    }
}

TEST_F(PrintTest, WithoutPrintTemplateRowsThePageShowsWhatTheControlShows) {
    vc.DoPreview({}, FixedRows({}), true);
    std::string page = ReadFile(vc.Printed()[0].path);
    EXPECT_NE(page.find("<h1>单据</h1>"), std::string::npos);
    EXPECT_NE(page.find("<th>仓库</th>"), std::string::npos);
    EXPECT_EQ(page.find("class=\"total\""), std::string::npos);
    EXPECT_EQ(Count(page, "<th>单据编号：</th>"), 1u);
}

TEST_F(PrintTest, ExportWritesDatesAndNumbersAsCellsOfTheirKind) {
    vc.SetDecimals(1, "iquantity", 2);
    EXPECT_EQ(vc.DoExport(PrintTemplate(), FixedRows({})), 0);
    ASSERT_EQ(vc.Printed().size(), 1u);
    const std::string& path = vc.Printed()[0].path;
    EXPECT_EQ(fs::path(path).extension(), ".xlsx");
    Workbook book(path);
    // The date is a number (days since 1900) in a date format, not text; over this narrow table
    // each header item takes a row of its own.
    ASSERT_EQ(book.Find("日期"), "A3");
    EXPECT_EQ(book.CellValue("B3"), "45356");
    EXPECT_EQ(book.NumberFormatOf("B3"), "yyyy-mm-dd");
    ASSERT_EQ(book.Find("存货编码"), "B6");
    EXPECT_EQ(book.CellValue("C7"), "12.5");
    EXPECT_EQ(book.NumberFormatOf("C7"), "#,##0.00");
    EXPECT_EQ(book.Text("A9"), "合计");
    EXPECT_EQ(book.CellValue("C9"), "15.5");
    EXPECT_GE(book.ColumnWidth(1), 10.0);  // 存货编码 fits
}

// One total on paper and in the workbook: each amount rounded to the decimals it shows, then
// added. Amounts whose unrounded sum rounds otherwise (x.xx5, six decimals) show the difference.
TEST_F(PrintTest, PaperAndWorkbookGiveOneTotalOfTheShownAmounts) {
    struct Case {
        std::vector<std::string> amounts;
        int digits;
        const char* printed;  // the total on paper
        double cells;         // the workbook's total, and the sum of its amount cells
    };
    const Case cases[] = {
        {{"946353527.845", "946353527.845", "946353527.845"}, 2, "2,839,060,583.55", 2839060583.55},
        {{"0.333333", "0.333333", "0.333333"}, 2, "0.99", 0.99},
        {{"1.0000005", "2.0000005", "3.0000005"}, 6, "6.000003", 6.000003},
    };
    for (const Case& c : cases) {
        std::vector<std::vector<Cell>> lines;
        for (size_t n = 0; n < c.amounts.size(); ++n)
            lines.push_back({std::to_string(11 + n), "1", "010100000010" + std::to_string(n), c.amounts[n], ""});
        vc.SetVoucherDom(StoredHead(), Document({"autoid", "id", "cinvcode", "iquantity", "editprop"}, lines));
        vc.SetDecimals(1, "iquantity", c.digits);
        vc.DoPrint(PrintTemplate(), FixedRows({}), true);
        const std::string page = ReadFile(vc.Printed().back().path);
        EXPECT_NE(page.find(std::string("<td>合计</td><td></td><td class=\"number\">") + c.printed + "</td>"),
                  std::string::npos)
            << c.printed;
        vc.DoExport(PrintTemplate(), FixedRows({}));
        Workbook book(vc.Printed().back().path);
        const std::string total = book.Find("合计");
        ASSERT_FALSE(total.empty());
        const int totalRow = std::stoi(total.substr(1));
        const double within = c.cells * 1e-15 + 1e-9;  // a double's own rounding
        EXPECT_NEAR(std::stod(book.CellValue("C" + std::to_string(totalRow))), c.cells, within) << c.printed;
        double sum = 0;  // what the spreadsheet's SUM over the amounts gives
        for (int r = totalRow - static_cast<int>(c.amounts.size()); r < totalRow; ++r)
            sum += std::stod(book.CellValue("C" + std::to_string(r)));
        EXPECT_NEAR(sum, c.cells, within) << c.printed;
    }
}

TEST_F(PrintTest, FileNamesNeverTakeTheVoucherCodeAsAPath) {
    vc.SetVoucherState(suite::kVoucherEditing);
    vc.SetHeaderText("ccode", "../../etc/x y");
    vc.DoPrint({}, FixedRows({}), true);
    vc.DoPrint({}, FixedRows({}), true);
    ASSERT_EQ(vc.Printed().size(), 2u);
    for (const auto& p : vc.Printed()) {
        fs::path path(p.path);
        EXPECT_EQ(path.parent_path(), folder / "out");
        EXPECT_EQ(path.filename().string().find('/'), std::string::npos);
        EXPECT_NE(path.filename().string().find("______etc_x_y"), std::string::npos) << path;
        EXPECT_TRUE(fs::exists(path));
    }
    EXPECT_NE(vc.Printed()[0].path, vc.Printed()[1].path);
}

TEST_F(PrintTest, NoOutputFolderIsAnError) {
    vc.SetOutputFolder("");
    EXPECT_THROW(vc.DoPrint({}, FixedRows({}), true), suite::Error);
    EXPECT_TRUE(vc.Printed().empty());
}

}  // namespace
