// The grid printer: the style and data files it writes for the print control (GB2312), their
// widths, alignments, header cells and data cells, and the files' removal.
#include "planlist/planlist_fixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "planlist/my_print.h"
#include "suite/controls/control_site.h"
#include "suite/db/database.h"
#include "suite/base/text_encoding.h"
#include "support/unwritable_folder.h"

namespace planlisttest {
namespace {

class MyPrintTest : public PlanListTest {
protected:
    // Column 0 has an empty caption and stays out of the printed output, so the expected files
    // start at column 1. Column 3 is numeric with format 0.00, which turns "1.5" into "1.50", and
    // its width of 0 checks that a zero-width column is still written.
    MyPrintTest() {
        control.SetSite(suite::ControlSite::Of(ui, *station->services));
        grid.SetCols(4);
        grid.SetRows(3);
        grid.SetTextMatrix(0, 0, "");
        grid.SetTextMatrix(0, 1, "日期");
        grid.SetTextMatrix(0, 2, "单号");
        grid.SetTextMatrix(0, 3, "数量");
        grid.SetColDataType(3, suite::adNumeric);
        grid.SetColFormat(3, "0.00");
        grid.SetColWidth(1, 1200);
        grid.SetColWidth(2, 500);
        grid.SetColWidth(3, 0);
        Row(1, {"2026-12-01", "A&B", "1.5"});
        Row(2, {"2026-12-02", "€1", "2"});
    }
    // Cells start at column 1: cells[0] goes to column 1, and column 0 is left untouched.
    void Row(int r, const std::vector<std::string>& cells) {
        for (size_t c = 0; c < cells.size(); ++c) grid.SetTextMatrix(r, static_cast<int>(c) + 1, cells[c]);
    }
    // A written file read back as UTF-8, with its line ends.
    std::string Read(const std::string& path) {
        // Binary mode keeps each \r\n as written, which the expected texts below compare exactly.
        std::ifstream in(path, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        // Bytes that do not decode fail the test here and yield an empty text, so the caller's own
        // comparisons still run.
        auto text = suite::Gb2312ToUtf8(bytes.str());
        EXPECT_TRUE(text.has_value());
        return text.value_or("");
    }
    std::string Style() { return Read(planlist::MyPrint::StyleFilePath(state().session)); }
    std::string Data() { return Read(planlist::MyPrint::DataFilePath(state().session)); }

    suite::FlexGrid grid;
    suite::PrintControl control;
};

TEST_F(MyPrintTest, WidthsAreTenthsOfAMillimetre) {
    const std::pair<int, long> cases[] = {{1200, 212}, {500, 88}, {0, 0}, {567, 100}, {1, 0}};
    for (const auto& [twips, tenths] : cases) EXPECT_EQ(planlist::MyPrint::WidthInTenthMillimetres(twips), tenths);
}

TEST_F(MyPrintTest, TheStyleFileCarriesTheGridsWidthsAndAlignments) {
    planlist::MyPrint::WritePrintXml(state().session, grid, "计划跟踪");
    std::string style = Style();
    // rfind with position 0 can match only at the start, so this checks that the file begins with
    // the declaration and the root element.
    EXPECT_EQ(style.rfind("<?xml version=\"1.0\" encoding=\"GB2312\" standalone=\"yes\"?>\r\n<格式>\r\n", 0), 0u);
    // The grid's widths 1200, 500 and 0 appear converted as 212, 88 and 0, with no entry for
    // column 0.
    EXPECT_NE(style.find("\r\n<表体 左顶点=\"0,300\" 宽=\"0\" 高=\"0\" 固定行数=\"0\"  列宽=\"212,88,0\">\r\n"),
              std::string::npos);
    // Two text columns align left and the numeric third aligns right.
    EXPECT_NE(style.find("\r\n    <表体行 对齐方式=\"左,左,右\" 边框风格=\"783\" 边框宽度=\"2\" 行高=\"50\" 字体名=\"宋体\" "
                         "字体大小=\"9\" 颜色=\"#808000\" 粗体=\"否\" 斜体=\"否\" 打印=\"是\"/>\r\n"),
              std::string::npos);
    EXPECT_NE(style.find("颜色=\"#99598E#\""), std::string::npos);
    EXPECT_NE(style.find("<字段 打印=\"否\" 名字=\"制表人\""), std::string::npos);
    EXPECT_TRUE(style.ends_with("</页脚>\r\n</格式>\r\n"));
}

TEST_F(MyPrintTest, TheDataFileCarriesCaptionsRowsAndTheFooter) {
    planlist::MyPrint::WritePrintXml(state().session, grid, "计划跟踪");
    std::string data = Data();
    // The whole file is compared, so order and line ends count too. In the cells, & is escaped as
    // &amp;amp; and the euro sign, which GB2312 lacks, becomes a question mark. Captions share one
    // line, while data cells each take their own.
    const std::string expected =
        "<?xml version=\"1.0\" encoding=\"GB2312\" standalone=\"yes\"?>\r\n<数据>\r\n<任务>\r\n<标题>计划跟踪</标题>\r\n"
        "<表头>\r\n</表头>\r\n<表体>\r\n<表体头>\r\n<单元>日期</单元><单元>单号</单元><单元>数量</单元>\r\n</表体头>\r\n"
        "<表体行>\r\n<单元>2026-12-01</单元>\r\n<单元>A&amp;B</单元>\r\n<单元>1.50</单元>\r\n</表体行>\r\n"
        "<表体行>\r\n<单元>2026-12-02</单元>\r\n<单元>?1</单元>\r\n<单元>2.00</单元>\r\n</表体行>\r\n"
        "</表体>\r\n<表尾>\r\n<字段 名字=\"单位\">演示账套</字段><字段 名字=\"制表人\">制表人：演示用户</字段>"
        "<字段 名字=\"打印日期\">2026-12-14</字段>\r\n</表尾>\r\n<页脚>第%p页 共%P页</页脚>\r\n</任务>\r\n</数据>\r\n";
    EXPECT_EQ(data, expected);
    // Printing leaves the grid on its last printed cell.
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.Col(), 3);
}

// Equal neighbours in the top row merge into one cell written as caption@span|sub-captions:
// columns 2 and 3 give 请购单@2|单号,数量. A column whose two captions are equal, such as 日期, is written
// once without a span.
TEST_F(MyPrintTest, TwoCaptionRowsSpanEqualNeighbours) {
    suite::FlexGrid g;
    g.SetCols(5);
    g.SetRows(3);
    g.SetFixedRows(2);
    const char* top[] = {"", "日期", "请购单", "请购单", "数量"};
    const char* sub[] = {"", "日期", "单号", "数量", "数量"};
    for (int c = 0; c < 5; ++c) {
        g.SetTextMatrix(0, c, top[c]);
        g.SetTextMatrix(1, c, sub[c]);
    }
    EXPECT_EQ(planlist::MyPrint::GetHeaderCellsXml(g), "<单元>日期</单元><单元>请购单@2|单号,数量</单元><单元>数量</单元>");
    // Column 4 now joins the group, so the span grows to 3 and its sub-caption 数量 is listed again.
    g.SetTextMatrix(0, 4, "请购单");
    EXPECT_EQ(planlist::MyPrint::GetHeaderCellsXml(g), "<单元>日期</单元><单元>请购单@3|单号,数量,数量</单元>");
    // Without fixed rows there are no captions to read, and the result is empty.
    g.SetFixedRows(0);
    EXPECT_EQ(planlist::MyPrint::GetHeaderCellsXml(g), "");
}

TEST_F(MyPrintTest, ADocumentCodeRepeatingTheRowAbovePrintsItsQuantityAsDashes) {
    suite::FlexGrid g;
    // Nineteen columns are needed to reach column 17, which holds the document code, and column
    // 18, which holds its quantity.
    g.SetCols(19);
    g.SetRows(6);
    // Every printed column gets a caption, since a grid whose first caption is blank prints
    // nothing.
    for (int c = 1; c < 19; ++c) g.SetTextMatrix(0, c, "c" + std::to_string(c));
    const char* codes[] = {"", "QG1", "QG1", "", "QG2", "QG2"};
    // Row 5 repeats the code QG2 of row 4, so only 小计 in its first column keeps its quantity from
    // turning into dashes.
    const char* firsts[] = {"", "2026-12-01", "2026-12-01", "2026-12-01", "2026-12-01", "小计"};
    for (int r = 1; r < 6; ++r) {
        g.SetTextMatrix(r, 1, firsts[r]);
        g.SetTextMatrix(r, 17, codes[r]);
        g.SetTextMatrix(r, 18, std::to_string(r));
    }
    planlist::MyPrint::WritePrintXml(state().session, g, "t");
    std::string data = Data();
    // Cuts out the last cell of the r-th data row. Each search starts one past the previous match,
    // so r searches land on row r, and rfind then picks the quantity, the row's last cell.
    auto row = [&](int r) {
        size_t at = 0;
        for (int i = 0; i < r; ++i) at = data.find("<表体行>", at + 1);
        size_t end = data.find("</表体行>", at);
        std::string body = data.substr(at, end - at);
        size_t last = body.rfind("<单元>");
        const std::string close = "</单元>";
        return body.substr(last, body.find(close, last) + close.size() - last);
    };
    EXPECT_EQ(row(1), "<单元>1</单元>");   // a first code
    EXPECT_EQ(row(2), "<单元>--</单元>");  // the same code again
    EXPECT_EQ(row(3), "<单元>3</单元>");   // no code
    EXPECT_EQ(row(4), "<单元>4</单元>");   // another code
    EXPECT_EQ(row(5), "<单元>5</单元>");   // a subtotal row prints whole
}

// The files exist only for the hand-over: the control still holds the title it took after both
// files are gone.
TEST_F(MyPrintTest, PreviewHandsTheTableToTheControlAndRemovesBothFiles) {
    planlist::MyPrint::PreviewGrid(state().session, grid, control, "计划跟踪");
    ASSERT_EQ(control.Printed().size(), 1u);
    ASSERT_TRUE(control.Taken());
    EXPECT_TRUE(control.ShowSegColon);
    EXPECT_EQ(control.Taken()->title, "计划跟踪");
    EXPECT_FALSE(std::filesystem::exists(planlist::MyPrint::StyleFilePath(state().session)));
    EXPECT_FALSE(std::filesystem::exists(planlist::MyPrint::DataFilePath(state().session)));
}

// An output folder the station may not write: the print says which file it could not write and
// why, and leaves nothing behind.
TEST_F(MyPrintTest, APrintIntoAFolderWithoutTheRightToWriteLeavesNothingAndSaysWhy) {
    // Folder, file name and listing are taken before the write right is withdrawn, so the listing
    // can serve as the state to compare with afterwards.
    const std::filesystem::path folder = std::filesystem::path(planlist::MyPrint::StyleFilePath(state().session)).parent_path();
    const std::string style = std::filesystem::path(planlist::MyPrint::StyleFilePath(state().session)).filename().string();
    const std::string before = testsupport::NamesIn(folder);
    // Stays empty if nothing is thrown, and the comparison with the expected message then fails.
    std::string failure;
    {
        // The inner block ends readOnly's life before the folder is listed again below.
        testsupport::FolderWithoutWriteRight readOnly(folder);
        try {
            planlist::MyPrint::PrintGrid(state().session, grid, control, "计划跟踪");
        } catch (const suite::Error& e) {
            failure = e.what();
        }
    }
    // The message names the style file, and gives the last folder name instead of the full path.
    EXPECT_EQ(failure, "无法写入文件 " + folder.filename().string() + "/" + style + ": 没有写入文件夹 " +
                           folder.filename().string() + " 的权限, 请管理员开放权限或换一个文件夹");
    EXPECT_TRUE(control.Printed().empty());
    EXPECT_EQ(testsupport::NamesIn(folder), before);
}

// Two separate reasons to print nothing: the first grid has a caption but no data rows set, and
// the second has rows but a blank caption in column 1, although columns 2 and 3 keep theirs.
TEST_F(MyPrintTest, AGridWithoutACaptionOrWithoutRowsPrintsNothing) {
    suite::FlexGrid empty;
    empty.SetCols(3);
    empty.SetTextMatrix(0, 1, "日期");
    planlist::MyPrint::PrintGrid(state().session, empty, control, "t");
    grid.SetTextMatrix(0, 1, "");
    planlist::MyPrint::PrintGrid(state().session, grid, control, "t");
    EXPECT_TRUE(control.Printed().empty());
    EXPECT_FALSE(std::filesystem::exists(planlist::MyPrint::DataFilePath(state().session)));
}

}  // namespace
}  // namespace planlisttest
