/*
 * Writes a style file and a data file in GB2312, gives their paths to a print control and searches
 * the HTML it renders. Both files are built from UTF-8 literals by small string builders and
 * converted on writing, so a test varies just the parts it is about. SetDataStyleXML reads the
 * files and must return 0 before anything can be printed; PrintPreview and PrintEx then each add
 * an entry with a kind and a path to Printed(). The last test covers the text conversion by
 * itself.
 */
#include "suite/controls/print_control.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "suite/base/error.h"
#include "suite/base/session.h"
#include "suite/base/text_encoding.h"

namespace {

namespace fs = std::filesystem;

const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"GB2312\" standalone=\"yes\"?>";

// Widths and alignments are comma lists with one entry per column, so both need as many entries as
// the table has columns. The footer field 制表人 is marked not to print, which the table test relies
// on.
std::string StyleXml(const std::string& widths, const std::string& aligns,
                     const std::string& margins = "300, 200, 200, 200") {
    return std::string(kDeclaration) +
           "\r\n<格式>\r\n<打印设置 压缩=\"否\" 多任务强制分页=\"否\" 任务间距=\"20\"/>\r\n"
           "<纸张设置 纸张类型=\"9\" 打印方向=\"横向\" 页边距=\"" + margins + "\"/>\r\n"
           "<表体 左顶点=\"0,300\" 宽=\"0\" 高=\"0\" 固定行数=\"0\"  列宽=\"" + widths + "\">\r\n"
           "    <表体行 对齐方式=\"" + aligns + "\" 边框风格=\"783\"/>\r\n</表体>\r\n"
           "<表尾 对齐方式=\"左\">\r\n"
           "    <字段 打印=\"是\" 名字=\"单位\"/>\r\n    <字段 打印=\"否\" 名字=\"制表人\"/>\r\n"
           "    <字段 打印=\"是\" 名字=\"打印日期\"/>\r\n</表尾>\r\n"
           "<页脚 对齐方式=\"中\">\r\n<字段 打印=\"是\" 名字=\"页码\" />\r\n</页脚>\r\n</格式>\r\n";
}

// headCells is put in as ready markup, while each string in rows is wrapped in a cell element of
// its own. Nothing is escaped, so a cell holding < or & would break the XML.
std::string DataXml(const std::string& headCells, const std::vector<std::vector<std::string>>& rows) {
    std::string x = std::string(kDeclaration) + "\r\n<数据>\r\n<任务>\r\n<标题>计划跟踪</标题>\r\n<表头>\r\n</表头>\r\n"
                    "<表体>\r\n<表体头>\r\n" + headCells + "\r\n</表体头>\r\n";
    for (const auto& row : rows) {
        x += "<表体行>\r\n";
        for (const auto& cell : row) x += "<单元>" + cell + "</单元>\r\n";
        x += "</表体行>\r\n";
    }
    return x + "</表体>\r\n<表尾>\r\n<字段 名字=\"单位\">演示账套</字段><字段 名字=\"制表人\">制表人：张伟</字段>"
               "<字段 名字=\"打印日期\">2024-03-15</字段>\r\n</表尾>\r\n<页脚>第%p页 共%P页</页脚>\r\n</任务>\r\n"
               "</数据>\r\n";
}

// A file that cannot be opened reads as an empty string, so a search for expected text then fails.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct PrintControlTest : ::testing::Test {
    fs::path folder = fs::temp_directory_path() / ("plenmor-printctl-" + std::to_string(::getpid()));
    fs::path style = folder / "tStyle.xml", data = folder / "tData.xml";
    // Declared before control, which is given its address: members are destroyed in reverse order,
    // so the log outlives the control.
    suite::CallLog log;
    suite::PrintControl control;

    void SetUp() override {
        fs::remove_all(folder);
        fs::create_directories(folder);
        control.SetSite({nullptr, &log, (folder / "out").string(), 50});
    }
    void TearDown() override { fs::remove_all(folder); }

    // A failed ASSERT_TRUE leaves just this helper, not the calling test. The temporary stream
    // closes at the end of its statement, so the bytes are in the file before the control reads
    // it.
    void WriteGb2312(const fs::path& path, const std::string& utf8) {
        std::optional<std::string> bytes = suite::Utf8ToGb2312(utf8);
        ASSERT_TRUE(bytes);
        std::ofstream(path, std::ios::binary) << *bytes;
    }
};

// A style's margins narrower than a printer prints (tenths of a millimetre) print at the least.
TEST_F(PrintControlTest, MarginsAPrinterCannotPrintPrintAtTheLeast) {
    // The top margin of 50 and the bottom one of 0 both come out as 16mm, while the sides of 200
    // and 250 stay 20mm and 25mm.
    WriteGb2312(style, StyleXml("212,88", "左,右", "50, 200, 0, 250"));
    WriteGb2312(data, DataXml("<单元>日期</单元><单元>数量</单元>", {{"2024-03-05", "12.50"}}));
    ASSERT_EQ(control.SetDataStyleXML("报表打印", true, style.string(), true, data.string()), 0);
    control.PrintEx(false);
    ASSERT_EQ(control.Printed().size(), 1u);
    EXPECT_NE(ReadFile(control.Printed()[0].path).find("margin:16mm 20mm 16mm 25mm;"), std::string::npos);
}

TEST_F(PrintControlTest, Gb2312FilesRenderAsTheSameTableInUtf8) {
    WriteGb2312(style, StyleXml("212,88,0", "左,右,右"));
    // The head cell 请购单@2|单号,数量 is a group: its title, the number of columns it spans, then their
    // own titles. With 日期 it makes three columns, matching the three widths; the one of width 0 is
    // still in the table.
    WriteGb2312(data, DataXml("<单元>日期</单元><单元>请购单@2|单号,数量</单元>",
                              {{"2024-03-05", "QG01", "12.50"}, {"2024-03-05", "--", "3.00"}}));
    ASSERT_EQ(control.SetDataStyleXML("报表打印", true, style.string(), true, data.string()), 0);
    // The printer deletes both files at once; the table is already taken.
    fs::remove(style);
    fs::remove(data);
    control.ShowSegColon = true;
    control.PrintPreview();
    control.PrintEx(true);

    ASSERT_EQ(control.Printed().size(), 2u);
    EXPECT_EQ(control.Printed()[0].kind, "preview");
    EXPECT_EQ(control.Printed()[1].kind, "print");
    std::string page = ReadFile(control.Printed()[0].path);
    EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
    EXPECT_NE(page.find("<h1>计划跟踪</h1>"), std::string::npos);
    EXPECT_NE(page.find("<tr><th rowspan=\"2\">日期</th><th colspan=\"2\">请购单</th></tr>"), std::string::npos) << page;
    EXPECT_NE(page.find("<tr><th>单号</th><th>数量</th></tr>"), std::string::npos);
    // Class and alignment go with the column: QG01 is text but gets class number in a
    // right-aligned column.
    EXPECT_NE(page.find("<td class=\"code\" style=\"text-align:left;\">2024-03-05</td>"
                        "<td class=\"number\" style=\"text-align:right;\">QG01</td>"),
              std::string::npos);
    EXPECT_NE(page.find(">--</td>"), std::string::npos);
    EXPECT_NE(page.find("演示账套"), std::string::npos);
    EXPECT_EQ(page.find("制表人"), std::string::npos);  // the style does not print it
    // The page footer's placeholders become the browser's page counters; the paper is landscape.
    EXPECT_NE(page.find("content:\"第\" counter(page) \"页 共\" counter(pages) \"页\" "), std::string::npos);
    // Top 300 and bottom 200 print as 36mm and 26mm, 6 mm more than the style says, while the
    // sides stay 20mm.
    EXPECT_NE(page.find("@page{size:297mm 210mm;margin:36mm 20mm 26mm 20mm;"), std::string::npos);
    EXPECT_EQ(log.Count("PrintControl", "PrintPreview"), 1u);
    EXPECT_EQ(log.Count("PrintControl", "PrintEx"), 1u);
    // Nothing but the renderings is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST_F(PrintControlTest, MissingOrMalformedFilesAreRefused) {
    std::string goodStyle = StyleXml("212", "左"), goodData = DataXml("<单元>日期</单元>", {{"2024-03-05"}});
    struct Case {
        const char* name;
        std::optional<std::string> style, data;  // nullopt: no file
        bool utf8Data;                           // written without conversion
        int result;
    } cases[] = {
        {"both good", goodStyle, goodData, false, 0},
        {"no style file", std::nullopt, goodData, false, 1},
        {"no data file", goodStyle, std::nullopt, false, 2},
        {"style not of the dialect", std::string(kDeclaration) + "<数据/>", goodData, false, 1},
        {"data not XML", goodStyle, std::string("<数据><任务>"), false, 2},
        {"data without a table", goodStyle, std::string(kDeclaration) + "<数据><任务/></数据>", false, 2},
        {"data not GB2312", goodStyle, goodData, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(style);
        fs::remove(data);
        if (c.style) WriteGb2312(style, *c.style);
        if (c.data) {
            if (c.utf8Data)
                std::ofstream(data, std::ios::binary) << *c.data;
            else
                WriteGb2312(data, *c.data);
        }
        EXPECT_EQ(control.SetDataStyleXML("报表打印", true, style.string(), true, data.string()), c.result);
        // The control is reused and the first case succeeds, so a later refusal must also drop the
        // table taken before.
        EXPECT_EQ(control.Taken().has_value(), c.result == 0);
    }
    EXPECT_THROW(control.PrintPreview(), suite::Error);  // the last call took nothing
    EXPECT_TRUE(control.Printed().empty());
}

TEST(TextEncoding, Gb2312RoundTripAndCharactersItLacks) {
    std::string text = "计划跟踪：制表人 A-1";
    std::optional<std::string> gb = suite::Utf8ToGb2312(text);
    ASSERT_TRUE(gb);
    EXPECT_NE(*gb, text);
    // Eight full-width characters take 16 bytes, and the space with A-1 takes 4.
    EXPECT_EQ(gb->size(), 20u);  // two bytes per Chinese character
    EXPECT_EQ(suite::Gb2312ToUtf8(*gb), text);
    // Empty text converts to an empty string; a failure would be nullopt and not equal to it.
    EXPECT_EQ(suite::Utf8ToGb2312(""), std::string());
    EXPECT_FALSE(suite::Utf8ToGb2312("€"));           // not in GB2312
    EXPECT_FALSE(suite::Gb2312ToUtf8("\xB8"));        // a cut-off character
    EXPECT_FALSE(suite::ConvertText("x", "UTF-8", "no-such-encoding"));
}

}  // namespace
