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
    EXPECT_NE(page.find("<thead><tr><th>行号</th><th>存货编码</th><th>数量</th></tr>"), std::string::npos);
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

TEST_F(PrintTest, PaperComesFromTheTemplateThenFromStoredSettings) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> fixed;
        const char* rule;
    };
    const Case cases[] = {
        {{}, "@page{size:210mm 297mm;margin:12mm 10mm 14mm 10mm;"},
        {{{"paper", "A3"}, {"orientation", "横向"}}, "@page{size:420mm 297mm;"},
        {{{"orientation", "landscape"}, {"settings", "<settings orientation='portrait' margins='20,15'/>"}},
         "@page{size:210mm 297mm;margin:20mm 15mm 20mm 15mm;"},
        {{{"paper", "A9"}, {"margins", "-3"}, {"settings", "not xml"}}, "@page{size:210mm 297mm;margin:12mm"},
    };
    for (const Case& c : cases) {
        vc.DoPreview(PrintTemplate(), FixedRows(c.fixed), true);
        std::string page = ReadFile(vc.Printed().back().path);
        EXPECT_NE(page.find(c.rule), std::string::npos) << c.rule;
        EXPECT_EQ(page.find("A9"), std::string::npos);  // settings are not printed as texts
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
    // The date is a number (days since 1900) in a date format, not text.
    EXPECT_EQ(book.CellValue("D2"), "45356");
    EXPECT_EQ(book.NumberFormatOf("D2"), "yyyy-mm-dd");
    EXPECT_EQ(book.CellValue("C5"), "12.5");
    EXPECT_EQ(book.NumberFormatOf("C5"), "#,##0.00");
    EXPECT_EQ(book.Text("A7"), "合计");
    EXPECT_EQ(book.CellValue("C7"), "15.5");
    EXPECT_EQ(book.Text("B4"), "存货编码");
    EXPECT_GE(book.ColumnWidth(1), 10.0);  // 存货编码 fits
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
