/*
 * Turns a grid into a layout file and a content file and passes both to the print control.
 * PreviewGrid and PrintGrid share Run, which checks the grid, has WritePrintXml write the files
 * and then starts the preview or the print. The two paths are worked out from the process id and
 * the session's address, so writer, control and cleanup reach the same files only while they use
 * the same session object. Writing moves the grid's current row and column and does not put them
 * back.
 */
#include "planlist/my_print.h"

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "planlist/list_support.h"
#include "suite/db/database.h"
#include "suite/base/error.h"
#include "suite/services/install_location.h"
#include "suite/console/interaction.h"
#include "suite/base/number_format.h"
#include "suite/services/services.h"
#include "suite/base/text_encoding.h"
#include "suite/files/output_file.h"

namespace planlist::MyPrint {
namespace {

const char* const kDeclaration = "<?xml version=\"1.0\" encoding=\"GB2312\" standalone=\"yes\"?>";

// Each array entry becomes one line of the style file; neighbouring literals without a comma
// between them form a single entry. The order counts, because WritePrintXml opens the table body
// element right after the last entry.
const char* const kStyleHead[] = {
    "<格式>",
    "<打印设置 压缩=\"否\" 多任务强制分页=\"否\" 任务间距=\"20\"/>",
    "<纸张设置 纸张类型=\"9\" 打印方向=\"横向\" 页边距=\"300, 200, 200, 200\"/>",
    "<页眉 对齐方式=\"左\" 左顶点=\"0,0\" 宽=\"0\" 高=\"100\" 字体名=\"楷体_GB2312\" 字体大小=\"12\" 颜色=\"#99598E#\" "
    "粗体=\"否\" 斜体=\"否\" 打印=\"是\"/>",
    "<标题 对齐方式=\"中\" 左顶点=\"0,100\" 宽=\"0\" 高=\"200\" 字体名=\"黑体\" 字体大小=\"16\" 颜色=\"#0000FF#\" "
    "粗体=\"是\" 斜体=\"否\" 打印=\"是\"/>",
    "<表头 对齐方式=\"右\" 左顶点=\"0,0\" 宽=\"0\" 高=\"0\" 字体名=\"宋体\" 字体大小=\"10\" 颜色=\"#000000#\" "
    "粗体=\"否\" 斜体=\"否\" 打印=\"是\">",
    "    <字段 打印=\"是\" 名字=\"统计条件\" 对齐方式=\"左\" 左顶点=\"0,200\" 宽=\"0\" 高=\"140\" 字体名=\"宋体\" "
    "字体大小=\"12\" 颜色=\"#000000#\" 粗体=\"否\" 斜体=\"否\" 标题宽度=\"0\" 下标线=\"否\"/>",
    "</表头>",
};

const char* const kStyleBodyHead =
    "        <表体头 折行=\"是\" 对齐方式=\"中\" 边框风格=\"783\" 边框宽度=\"2\" 行高=\"100\" 字体名=\"黑体\" "
    "字体大小=\"9\" 颜色=\"#0000AA\" 粗体=\"否\" 斜体=\"否\" 打印=\"是\"/>";

// The second entry closes the body element that WritePrintXml opens, so this block has to follow
// the body row line. The footer field names are the ones the data file fills in; a name changed
// here must change there too.
const char* const kStyleTail[] = {
    "    <表体尾 对齐方式=\"中\" 边框风格=\"783\" 边框宽度=\"0\" 行高=\"50\" 字体名=\"宋体\" 字体大小=\"10\" "
    "颜色=\"#000000\" 粗体=\"否\" 斜体=\"否\" 打印=\"是\"/>",
    "</表体>",
    "<表尾 对齐方式=\"左\" 左顶点=\"0,0\" 宽=\"0\" 高=\"0\" 字体名=\"新宋体\" 字体大小=\"10\" 颜色=\"#800000\" "
    "粗体=\"否\" 斜体=\"否\" 打印=\"是\">",
    "    <字段 打印=\"是\" 名字=\"单位\" 对齐方式=\"左\" 左顶点=\"0,680\" 宽=\"500\" 高=\"60\" 字体名=\"\" "
    "字体大小=\"12\" 颜色=\"#000000\" 粗体=\"否\" 斜体=\"否\" 标题宽度=\"0\" 下标线=\"否\"/>",
    "    <字段 打印=\"否\" 名字=\"制表人\" 对齐方式=\"中\" 左顶点=\"500,680\" 宽=\"500\" 高=\"60\" 字体名=\"\" "
    "字体大小=\"12\" 颜色=\"#000000\" 粗体=\"否\" 斜体=\"否\" 标题宽度=\"0\" 下标线=\"否\"/>",
    "    <字段 打印=\"是\" 名字=\"打印日期\" 对齐方式=\"左\" 左顶点=\"1200,680\" 宽=\"800\" 高=\"60\" 字体名=\"\" "
    "字体大小=\"12\" 颜色=\"#FF0000\" 粗体=\"否\" 斜体=\"否\" 标题宽度=\"0\" 下标线=\"否\"/>",
    "</表尾>",
    "<页脚 对齐方式=\"中\" 左顶点=\"0,400\" 宽=\"0\" 高=\"170\" 字体名=\"楷体_GB2312\" 字体大小=\"10\" "
    "颜色=\"#99598E\" 粗体=\"否\" 斜体=\"否\" 打印=\"是\">",
    "<字段 打印=\"是\" 名字=\"页码\" />",
    "</页脚>",
    "</格式>",
};

// The texts a grid carries may hold what the dialect reserves.
std::string Escaped(const std::string& text) {
    std::string out;
    // Going byte by byte is sound for UTF-8: the bytes of a multi-byte character are all 0x80 or
    // above and cannot match one of the four reserved characters.
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string Cell(const std::string& text) { return "<单元>" + Escaped(text) + "</单元>"; }

// UTF-8 text in GB2312; a character the encoding cannot hold becomes "?".
std::string ToGb2312(const std::string& text) {
    // The whole text is converted at once when it can be; the slower walk below runs only when
    // some character has no GB2312 form.
    if (auto whole = suite::Utf8ToGb2312(text)) return *whole;
    std::string out;
    for (size_t i = 0; i < text.size();) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length of the character: 0xE4 shifted right by four is 0xE, so
        // three bytes are taken. A byte that fits no pattern, such as a stray 0x80, counts as one,
        // so the loop moves on and ends.
        size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
        auto one = suite::Utf8ToGb2312(std::string_view(text).substr(i, length));
        out += one ? *one : "?";
        i += length;
    }
    return out;
}

void WriteLines(const std::string& path, const std::vector<std::string>& lines) {
    std::string text;
    // What the grid brought from storage is printed escaped, as the console draws it.
    for (const std::string& line : lines) text += ToGb2312(suite::EscapedText(line)) + "\r\n";
    suite::WriteTextFile(path, text);
}

bool IsNumeric(const suite::FlexGrid& grid, int col) {
    int type = grid.ColDataType(col);
    return type == suite::adDouble || type == 6 || type == suite::adNumeric;
}

std::string Attribute(const char* name, const std::string& value) { return std::string(name) + "=\"" + value + "\""; }

// Removes the two files on every way out of a print.
class PrintFiles {
public:
    explicit PrintFiles(entry::Session& session) : style_(StyleFilePath(session)), data_(DataFilePath(session)) {}
    ~PrintFiles() {
        // The error code overloads do not throw and a file that is not there is no error, so this
        // can run while an exception is passing and before either file was written.
        std::error_code ec;
        std::filesystem::remove(data_, ec);
        std::filesystem::remove(style_, ec);
    }
    const std::string& Style() const { return style_; }
    const std::string& Data() const { return data_; }

private:
    std::string style_, data_;
};

void Run(entry::Session& session, suite::FlexGrid& grid, suite::PrintControl& control, const std::string& title,
         bool print) {
    // The column count is tested first, because the caption test reads column 1.
    if (grid.Cols() < 2 || grid.TextMatrix(0, 1).empty()) return;
    if (grid.Rows() - grid.FixedRows() < 1) return;
    // Made before the files are written, so a write that fails halfway is cleaned up as well.
    PrintFiles files(session);
    WritePrintXml(session, grid, title);
    // Any result but zero means the control did not take the files: the user is told and nothing
    // is previewed or printed.
    if (control.SetDataStyleXML("报表打印", true, files.Style(), true, files.Data()) != 0) {
        UiOf(session).MessageBox("数据准备失败！", "系统提示", suite::MsgIcon::Exclamation, suite::MsgButtons::Ok);
        return;
    }
    control.ShowSegColon = true;
    if (print)
        control.PrintEx(true);
    else
        control.PrintPreview();
}

}  // namespace

// Names of this process and this component of it, in the account's output folder: stations and
// processes printing at once never write over one another's files.
std::string PrintFilePath(const entry::Session& session, const std::string& stem) {
    std::ostringstream name;
    // The process id is written before std::hex takes effect, so it stays decimal: process 4711
    // with the session at 0x7f10 gives "tStyle-4711-7f10.xml".
    name << stem << "-" << ::getpid() << "-" << std::hex << reinterpret_cast<std::uintptr_t>(&session) << ".xml";
    const std::string folder = ServicesOf(session).Session().outputFolder;
    std::error_code ec;
    // A folder that exists already is no error, and a failure to create one is not raised here.
    std::filesystem::create_directories(folder, ec);
    return suite::JoinPath(folder, name.str());
}

std::string StyleFilePath(const entry::Session& session) { return PrintFilePath(session, "tStyle"); }

std::string DataFilePath(const entry::Session& session) { return PrintFilePath(session, "tData"); }

long WidthInTenthMillimetres(int twips) {
    long n = static_cast<long>(twips) * 100;
    long q = n / 567, r = n % 567;
    // Rounds the quotient to the nearest whole number: 1440 twips give 144000 / 567 = 253 with 549
    // left over, and since 1098 is more than 567 the width becomes 254.
    if (2 * r > 567 || (2 * r == 567 && q % 2 != 0)) ++q;
    return q;
}

std::string GetColumnAlignments(suite::FlexGrid& grid) {
    // Moves the current row to the first data row, if there is one, and leaves it there.
    if (grid.Rows() > grid.FixedRows()) grid.SetRow(grid.FixedRows());
    std::string out;
    // Column 0 is left out, as it is in the widths and the data rows. A text column followed by a
    // numeric one gives "左,右," and the last comma is dropped below.
    for (int c = 1; c < grid.Cols(); ++c) out += std::string(IsNumeric(grid, c) ? "右" : "左") + ",";
    if (!out.empty()) out.pop_back();
    return out;
}

std::string GetHeaderCellsXml(const suite::FlexGrid& grid) {
    std::string out;
    // A single fixed row has no sub-captions, so each caption becomes a plain cell. Empty captions
    // give no cell: column 0 needs an empty caption for the header to line up with data rows that
    // start at column 1.
    if (grid.FixedRows() == 1) {
        for (int c = 0; c < grid.Cols(); ++c)
            if (!grid.TextMatrix(0, c).empty()) out += Cell(grid.TextMatrix(0, c));
        return out;
    }
    // Caption rows over sub-caption rows: equal neighbouring captions make one spanning cell.
    for (int r = 0; r + 1 < grid.FixedRows(); ++r) {
        std::string caption;
        int run = 0;
        // Ends the current run, where position is the column just after it. Equal captions "数量" in
        // columns 3 and 4 over "A" and "B" are closed at 5 and give "数量@2|A,B" in one cell; a run
        // of one gives a plain cell without its sub-caption. With no run open it does nothing.
        auto close = [&](int position) {
            if (run == 0) return;
            if (run == 1) {
                out += Cell(caption);
            } else {
                std::string subs;
                for (int c = position - run; c < position; ++c) subs += (c > position - run ? "," : "") + grid.TextMatrix(r + 1, c);
                out += "<单元>" + Escaped(caption) + "@" + std::to_string(run) + "|" + Escaped(subs) + "</单元>";
            }
            run = 0;
        };
        for (int c = 0; c < grid.Cols(); ++c) {
            const std::string& text = grid.TextMatrix(r, c);
            if (text.empty()) continue;
            if (run > 0 && text == caption) {
                ++run;
            } else {
                // The old run must be written before caption is replaced, because close reads it.
                close(c);
                caption = text;
                run = 1;
            }
        }
        // No further caption follows the last run of the row, so it is closed at the column count.
        close(grid.Cols());
    }
    return out;
}

void WritePrintXml(const entry::Session& session, suite::FlexGrid& grid, const std::string& title) {
    std::string widths;
    // Widths, alignments and data cells all run from column 1 to the last and are matched by
    // position, so a change to one range must be made to all three. Columns of 1440 and 720 twips
    // give "254,127".
    for (int c = 1; c < grid.Cols(); ++c)
        widths += (c > 1 ? "," : "") + std::to_string(WidthInTenthMillimetres(grid.ColWidth(c)));

    std::vector<std::string> style{kDeclaration};
    style.insert(style.end(), std::begin(kStyleHead), std::end(kStyleHead));
    style.push_back("<表体 " + Attribute("左顶点", "0,300") + " " + Attribute("宽", "0") + " " + Attribute("高", "0") +
                    " " + Attribute("固定行数", "0") + "  " + Attribute("列宽", widths) + ">");
    style.push_back(kStyleBodyHead);
    style.push_back("    <表体行 " + Attribute("对齐方式", GetColumnAlignments(grid)) + " " + Attribute("边框风格", "783") +
                    " " + Attribute("边框宽度", "2") + " " + Attribute("行高", "50") + " " + Attribute("字体名", "宋体") +
                    " " + Attribute("字体大小", "9") + " " + Attribute("颜色", "#808000") + " " +
                    Attribute("粗体", "否") + " " + Attribute("斜体", "否") + " " + Attribute("打印", "是") + "/>");
    style.insert(style.end(), std::begin(kStyleTail), std::end(kStyleTail));
    WriteLines(StyleFilePath(session), style);

    std::vector<std::string> data{kDeclaration, "<数据>", "<任务>", "<标题>" + Escaped(title) + "</标题>", "<表头>",
                                  "</表头>",    "<表体>", "<表体头>", GetHeaderCellsXml(grid), "</表体头>"};
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        data.push_back("<表体行>");
        for (int c = 1; c < grid.Cols(); ++c) {
            // Text() takes no position and reads the current cell, so row and column are set
            // before it is used.
            grid.SetRow(r);
            grid.SetCol(c);
            // A document code that repeats the row above prints as "--" beside it; subtotals print whole.
            bool repeated = (c == 18 || c == 21 || c == 24 || c == 27) && r >= 1 &&
                            !grid.TextMatrix(r, c - 1).empty() && grid.TextMatrix(r, c - 1) == grid.TextMatrix(r - 1, c - 1) &&
                            grid.TextMatrix(r, 1) != "小计";
            // The repeat test comes before the number format, so "--" also replaces a numeric
            // value. If rows 5 and 6 both hold "A01" in column 17, column 18 of row 6 prints "--".
            if (repeated)
                data.push_back("<单元>--</单元>");
            else if (IsNumeric(grid, c))
                data.push_back(Cell(suite::ApplyNumberFormat(grid.TextMatrix(r, c), grid.ColFormat(c))));
            else
                data.push_back(Cell(grid.Text()));
        }
        data.push_back("</表体行>");
    }
    // The footer is the first part that reads the login. When there is none, the style file has
    // been written already; in a print PrintFiles removes it, while a direct caller of
    // WritePrintXml has to do so.
    session.Require({entry::SessionMember::Login});
    data.push_back("</表体>");
    data.push_back("<表尾>");
    data.push_back("<字段 名字=\"单位\">" + Escaped(session.login->cAccName()) + "</字段><字段 名字=\"制表人\">制表人：" +
                   Escaped(session.login->cUserName()) + "</字段><字段 名字=\"打印日期\">" + ServicesOf(session).Time().Today() +
                   "</字段>");
    data.push_back("</表尾>");
    data.push_back("<页脚>第%p页 共%P页</页脚>");
    data.push_back("</任务>");
    data.push_back("</数据>");
    WriteLines(DataFilePath(session), data);
}

void PreviewGrid(entry::Session& session, suite::FlexGrid& grid, suite::PrintControl& control, const std::string& title) {
    Run(session, grid, control, title, false);
}

void PrintGrid(entry::Session& session, suite::FlexGrid& grid, suite::PrintControl& control, const std::string& title) {
    Run(session, grid, control, title, true);
}

}  // namespace planlist::MyPrint
