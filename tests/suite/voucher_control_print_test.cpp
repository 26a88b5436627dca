#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "suite/error.h"
#include "suite/session.h"
#include "suite/voucher_control.h"
#include "voucher_fixture.h"

namespace {

using suite::VoucherControl;
using namespace vouchertest;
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

TEST_F(PrintTest, PrintAndPreviewWriteAnHtmlPageEach) {
    vc.SetDecimals(1, "iquantity", 2);
    vc.SetVoucherState(1);
    vc.SetHeaderText("cmemo", "<b>急件</b> & 备注");
    auto print = PlanTemplate();
    print.push_back(Item(0, "ddate", "日期", 9));
    EXPECT_EQ(vc.DoPrint(print, FixedRows({{"title", "Tavrel单"}, {"footer", "审核:"}}), true), 0);
    EXPECT_EQ(vc.DoPreview({}, FixedRows({}), true), 0);

    ASSERT_EQ(vc.Printed().size(), 2u);
    EXPECT_EQ(vc.Printed()[0].kind, "print");
    EXPECT_EQ(vc.Printed()[1].kind, "preview");
    EXPECT_NE(vc.Printed()[0].path, vc.Printed()[1].path);
    std::string page = ReadFile(vc.Printed()[0].path);
    EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
    EXPECT_NE(page.find("<title>Tavrel单</title>"), std::string::npos);
    EXPECT_NE(page.find("<th>单据编号:</th><td>0001</td>"), std::string::npos);
    EXPECT_NE(page.find("<th>日期:</th><td>2024-03-05T00:00:00</td>"), std::string::npos);
    EXPECT_NE(page.find("&lt;b&gt;急件&lt;/b&gt; &amp; 备注"), std::string::npos);
    EXPECT_EQ(page.find("<b>急件"), std::string::npos);
    EXPECT_NE(page.find("<td class=\"number\">12.50</td>"), std::string::npos);  // display decimals
    EXPECT_NE(page.find("审核:"), std::string::npos);
    EXPECT_EQ(vc.bodyText(1, "iquantity"), "12.5");
    EXPECT_EQ(log.Count("VoucherControl", "DoPrint"), 1u);
    EXPECT_EQ(log.Count("VoucherControl", "DoPreview"), 1u);

    // Without print template rows the page shows what the control shows.
    std::string preview = ReadFile(vc.Printed()[1].path);
    EXPECT_NE(preview.find("<th>仓库</th>"), std::string::npos);
}

TEST_F(PrintTest, ExportWritesAWorkbook) {
    EXPECT_EQ(vc.DoExport(PlanTemplate(), FixedRows({})), 0);
    ASSERT_EQ(vc.Printed().size(), 1u);
    const std::string& path = vc.Printed()[0].path;
    EXPECT_EQ(fs::path(path).extension(), ".xlsx");
    std::string bytes = ReadFile(path);
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(bytes.substr(0, 4), std::string("PK\x03\x04", 4));
}

TEST_F(PrintTest, FileNamesNeverTakeTheVoucherCodeAsAPath) {
    vc.SetVoucherState(1);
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
