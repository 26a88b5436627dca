/*
 * Turns a style file and a data file into a TablePage, then renders that page to HTML on request.
 * SetDataStyleXML decodes and parses both files and keeps the result in page_, so it must succeed
 * before PrintPreview or PrintEx can work. ReadPage joins the two documents: captions, rows and
 * texts come from the data, while widths, alignment, margins and the choice of footer fields come
 * from the style. Rendering works on a copy of the page, so the same table can be printed
 * repeatedly.
 */
#include "suite/controls/print_control.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <pugixml.hpp>

#include "suite/base/error.h"
#include "suite/base/session.h"
#include "suite/base/text_encoding.h"
#include "suite/console/interaction.h"
#include "suite/files/output_file.h"

namespace suite {
namespace {

// The file as UTF-8 XML, or false when it is missing, not GB2312 or not XML.
bool LoadGb2312Xml(const std::string& path, pugi::xml_document& doc) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::optional<std::string> text = Gb2312ToUtf8(bytes.str());
    if (!text) return false;
    // The encoding is stated outright because the text is UTF-8 by now, whatever its XML
    // declaration still says.
    return static_cast<bool>(doc.load_buffer(text->data(), text->size(), pugi::parse_default, pugi::encoding_utf8));
}

// Empty parts are kept so that positions still match columns: "a,,b" gives three parts and "a,"
// gives two. An empty text gives none, not one empty part.
std::vector<std::string> SplitList(const std::string& text, char separator) {
    std::vector<std::string> parts;
    if (text.empty()) return parts;
    size_t from = 0;
    for (;;) {
        size_t at = text.find(separator, from);
        parts.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) return parts;
        from = at + 1;
    }
}

CellAlign AlignOf(const std::string& word) {
    if (word == "右") return CellAlign::Right;
    if (word == "中") return CellAlign::Center;
    if (word == "左") return CellAlign::Left;
    return CellAlign::Default;
}

// Caption cells: "C" alone, or "C@n|s1,...,sn" over n sub-captions. Two caption rows when any
// cell spans; a single cell then reaches down over both.
std::vector<TableRow> CaptionRows(const pugi::xml_node& headCells) {
    struct Caption {
        std::string text;
        std::vector<std::string> subs;
    };
    std::vector<Caption> captions;
    bool spans = false;
    for (const pugi::xml_node& cell : headCells.children("单元")) {
        std::string text = cell.text().get();
        size_t at = text.find('@'), bar = text.find('|');
        Caption c{text, {}};
        // "A@2|x,y" becomes caption A over x and y. The number after @ is not read; the span is
        // the count of sub-captions. With nothing after the bar the cell has none and is laid out
        // as a single caption, though the head still gets two rows.
        if (at != std::string::npos && bar != std::string::npos && bar > at) {
            c.text = text.substr(0, at);
            c.subs = SplitList(text.substr(bar + 1), ',');
            spans = true;
        }
        captions.push_back(std::move(c));
    }
    // Both rows get one cell per column, with covered cells standing in where a span reaches.
    // Captions A and "B@2|x,y" give A, B, covered above and covered, x, y below.
    std::vector<TableRow> rows(spans ? 2 : 1);
    for (const Caption& c : captions) {
        TableCell top(c.text);
        if (c.subs.empty()) {
            top.rowSpan = spans ? 2 : 1;
            rows[0].push_back(top);
            if (spans) {
                TableCell below;
                below.covered = true;
                rows[1].push_back(below);
            }
            continue;
        }
        top.colSpan = static_cast<int>(c.subs.size());
        rows[0].push_back(top);
        for (size_t i = 1; i < c.subs.size(); ++i) {
            TableCell covered;
            covered.covered = true;
            rows[0].push_back(covered);
        }
        for (const std::string& s : c.subs) rows[1].emplace_back(s);
    }
    return rows;
}

std::optional<TablePage> ReadPage(const pugi::xml_document& style, const pugi::xml_document& data) {
    // pugixml returns an empty node for a missing child and lets it be asked for children in turn,
    // so one check after the chain is enough. Missing style parts likewise read as empty texts and
    // lists.
    pugi::xml_node task = data.child("数据").child("任务");
    pugi::xml_node body = task.child("表体");
    if (!task || !body) return std::nullopt;
    TablePage page;
    page.list = true;  // a grid's rows
    page.title = task.child("标题").text().get();
    for (const pugi::xml_node& f : task.child("表头").children("字段"))
        if (*f.text().get()) page.items.push_back({f.attribute("名字").value(), TableCell(f.text().get())});
    // Paper type 9 is A4; the orientation is a word, the margins are in tenths of a millimetre.
    pugi::xml_node paper = style.child("格式").child("纸张设置");
    ApplyPageSetting(page.setup, "orientation", paper.attribute("打印方向").value());
    std::string margins;
    // The list goes from tenths to whole millimetres, separated by spaces and in the order given:
    // "250,200" becomes "25.000000 20.000000 ".
    for (const std::string& m : SplitList(paper.attribute("页边距").value(), ','))
        margins += std::to_string(std::atof(m.c_str()) / 10) + " ";
    ApplyPageSetting(page.setup, "margins", margins);
    page.head = CaptionRows(body.child("表体头"));

    pugi::xml_node styleBody = style.child("格式").child("表体");
    std::vector<CellAlign> aligns;
    for (const std::string& a : SplitList(styleBody.child("表体行").attribute("对齐方式").value(), ','))
        aligns.push_back(AlignOf(a));
    // Integer arithmetic, multiplied first to keep precision: 250 gives 141750 / 100 = 1417, the
    // fraction dropped.
    for (const std::string& w : SplitList(styleBody.attribute("列宽").value(), ','))
        page.widths.push_back(std::atoi(w.c_str()) * 567 / 100);
    // A column of width 0 still prints; the page then takes its natural widths.
    if (std::any_of(page.widths.begin(), page.widths.end(), [](int w) { return w <= 0; })) page.widths.clear();

    for (const pugi::xml_node& line : body.children("表体行")) {
        TableRow row;
        for (const pugi::xml_node& cell : line.children("单元")) {
            // The row's size before the cell is added is the cell's column. A row longer than the
            // style's alignment list gets the default alignment for the rest.
            size_t i = row.size();
            TableCell c(cell.text().get());
            c.align = i < aligns.size() ? aligns[i] : CellAlign::Default;
            // The data carries no type for a cell, so right alignment is what marks it as a
            // number.
            c.number = c.align == CellAlign::Right;
            row.push_back(std::move(c));
        }
        page.body.push_back(std::move(row));
    }

    // Footer fields print unless the style says they do not; the browser fills in the page
    // placeholders of the page footer.
    pugi::xml_node styleFooter = style.child("格式").child("表尾");
    for (const pugi::xml_node& f : task.child("表尾").children("字段")) {
        std::string name = f.attribute("名字").value();
        // Fields are matched by 名字, not by position. One the style does not mention gives an empty
        // node and is kept, unless its text is empty.
        pugi::xml_node styled = styleFooter.find_child_by_attribute("字段", "名字", name.c_str());
        if (styled && std::string(styled.attribute("打印").value()) == "否") continue;
        if (*f.text().get()) page.notes.push_back(f.text().get());
    }
    page.pageNumbers = task.child("页脚").text().get();
    return page;
}

}  // namespace

// The earlier page is dropped first, so after a failed call there is nothing to print rather than
// an old table. The style is checked before the data, so 1 is returned when both are bad. The
// title passed in only goes to the log; the printed one comes from the data file.
int PrintControl::SetDataStyleXML(const std::string& title, bool, const std::string& stylePath, bool,
                                  const std::string& dataPath) {
    page_.reset();
    pugi::xml_document style, data;
    int result = 0;
    if (!LoadGb2312Xml(stylePath, style) || !style.child("格式").child("表体"))
        result = 1;
    else if (!LoadGb2312Xml(dataPath, data))
        result = 2;
    else if (std::optional<TablePage> page = ReadPage(style, data))
        page_ = std::move(page);
    else
        result = 2;
    if (site_.log) site_.log->Append("PrintControl", "SetDataStyleXML", {title}, std::to_string(result));
    return result;
}

void PrintControl::Render(const std::string& kind) {
    if (!page_) throw Error(5, "没有可打印的数据");
    std::filesystem::path path = NewOutputPath(site_.outputFolder, "grid-" + kind, "", ".html");
    // Margins are widened on a copy, so page_ and Taken() keep the ones the style gave.
    TablePage page = *page_;
    const std::string widened = WidenToPrintableMargins(page.setup);
    WriteTextFile(path, RenderHtmlPage(page));
    if (!widened.empty() && site_.ui) site_.ui->Notice(widened);
    // Listed and logged after the file is written, so an exception while writing leaves no entry
    // for it.
    printed_.push_back({kind, path.string()});
    if (site_.log)
        site_.log->Append("PrintControl", kind == "print" ? "PrintEx" : "PrintPreview",
                          {page_->title, std::to_string(page_->body.size()) + " rows"}, "0");
}

// Preview and print run the same steps; the kind only changes the file name, the recorded
// rendering and the name in the log.
void PrintControl::PrintPreview() { Render("preview"); }
void PrintControl::PrintEx(bool) { Render("print"); }

}  // namespace suite
