/*
 * Turns a table page into a complete HTML document and supplies the file helpers for writing it.
 * RenderHtmlPage builds the page from top to bottom, with rows passing through RowsHtml and cells
 * through CellHtml, and the page's texts are escaped on the way. To write a file, a caller takes a
 * path from NewOutputPath and hands it to WriteTextFile. Both throw Error, for an unset folder and
 * for a failed write.
 */
#include "html_table.h"

#include <atomic>
#include <cstdio>
#include <fstream>

#include "error.h"

namespace suite {

// One pass over the bytes, so the ampersand of an inserted entity is not escaped again. Bytes of
// multi-byte UTF-8 characters never equal these ASCII characters and pass unchanged. Both quotes
// are covered, so the result also fits inside an attribute value.
std::string HtmlEscape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
    return out;
}

// Red sits in the lowest byte and blue in the third: 0x0000FF becomes "#FF0000". The masks drop
// higher bits, which keeps the text at seven characters plus the terminator, the size of the
// buffer.
std::string CssColour(long colour) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", static_cast<unsigned>(colour & 0xFF),
                  static_cast<unsigned>((colour >> 8) & 0xFF), static_cast<unsigned>((colour >> 16) & 0xFF));
    return text;
}

namespace {

// Attributes are written only for what the cell sets, leaving the rest to the style sheet. An
// inline style outranks the sheet, so a number cell with Left alignment is shown left although
// td.number says right.
std::string CellHtml(const char* tag, const TableCell& cell) {
    std::string open = std::string("<") + tag;
    if (cell.number) open += " class=\"number\"";
    if (cell.colSpan > 1) open += " colspan=\"" + std::to_string(cell.colSpan) + "\"";
    if (cell.rowSpan > 1) open += " rowspan=\"" + std::to_string(cell.rowSpan) + "\"";
    std::string style;
    if (cell.backColor) style += "background:" + CssColour(*cell.backColor) + ";";
    if (cell.foreColor) style += "color:" + CssColour(*cell.foreColor) + ";";
    if (cell.bold) style += "font-weight:bold;";
    if (cell.fontSize > 0) style += "font-size:" + std::to_string(cell.fontSize) + "pt;";
    switch (cell.align) {
        case CellAlign::Left: style += "text-align:left;"; break;
        case CellAlign::Center: style += "text-align:center;"; break;
        case CellAlign::Right: style += "text-align:right;"; break;
        case CellAlign::Default: break;
    }
    if (!style.empty()) open += " style=\"" + style + "\"";
    return open + ">" + HtmlEscape(cell.text) + "</" + tag + ">";
}

std::string RowsHtml(const char* tag, const std::vector<TableRow>& rows) {
    std::string h;
    for (const TableRow& row : rows) {
        h += "<tr>";
        // A covered cell's place is taken by a spanning neighbour; writing it as well would push
        // the later cells of the row to the right.
        for (const TableCell& cell : row)
            if (!cell.covered) h += CellHtml(tag, cell);
        h += "</tr>\n";
    }
    return h;
}

}  // namespace

std::string RenderHtmlPage(const TablePage& page) {
    std::string h = "<!DOCTYPE html>\n<html lang=\"zh-CN\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
                    HtmlEscape(page.title) + "</title>\n<style>\n"
                    "body{font-family:sans-serif;margin:2em}\n"
                    "table{border-collapse:collapse;margin-bottom:1em}\n"
                    "table.lines th,table.lines td{border:1px solid #444;padding:2px 6px}\n"
                    "table.head th{text-align:right;padding-right:6px;font-weight:normal}\n"
                    "td.number{text-align:right}\n"
                    "@media print{body{margin:0}}\n"
                    "</style>\n</head>\n<body>\n";
    if (!page.title.empty()) h += "<h1>" + HtmlEscape(page.title) + "</h1>\n";
    if (!page.items.empty()) {
        h += "<table class=\"head\">\n";
        for (const auto& [caption, text] : page.items)
            h += "<tr><th>" + HtmlEscape(caption) + ":</th><td>" + HtmlEscape(text) + "</td></tr>\n";
        h += "</table>\n";
    }
    h += "<table class=\"lines\">\n";
    if (!page.widths.empty()) {
        h += "<colgroup>";
        // A width of 1500 gives 100px, and the integer division rounds down. A column of zero or
        // negative width still gets its col element, because these apply by position and the
        // following widths would otherwise shift.
        for (int w : page.widths)
            h += w <= 0 ? std::string("<col style=\"visibility:collapse\">")
                        : "<col style=\"width:" + std::to_string(w / 15) + "px\">";
        h += "</colgroup>\n";
    }
    h += "<thead>" + RowsHtml("th", page.head) + "</thead>\n<tbody>\n" + RowsHtml("td", page.body) +
         "</tbody>\n</table>\n";
    for (const std::string& t : page.notes) h += "<p class=\"fixed\">" + HtmlEscape(t) + "</p>\n";
    return h + "</body>\n</html>\n";
}

// Works byte by byte: "A/1" becomes "A_1", and a Chinese character of three UTF-8 bytes becomes
// three underscores. The result stops at 40 characters, and different texts can give the same
// result.
std::string SafeNamePart(const std::string& text) {
    std::string out;
    for (char c : text) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        out += plain ? c : '_';
        if (out.size() == 40) break;
    }
    return out;
}

std::filesystem::path NewOutputPath(const std::string& folder, const std::string& stem, const std::string& namePart,
                                    const std::string& extension) {
    if (folder.empty()) throw Error(76, "未设置输出目录");
    std::filesystem::create_directories(folder);
    // One counter serves all folders and stems for the life of the process. It starts over in a
    // new process, so the loop goes on until it meets a name that is not taken.
    static std::atomic<unsigned> counter{0};
    std::string suffix = namePart.empty() ? "" : "-" + SafeNamePart(namePart);
    for (;;) {
        std::string number = std::to_string(++counter);
        // Pads to four digits: 7 becomes "0007", while 12345 stays as it is. The size test is
        // needed because 4 minus a larger unsigned size would wrap to a huge count.
        number.insert(0, number.size() < 4 ? 4 - number.size() : 0, '0');
        std::filesystem::path path = std::filesystem::path(folder) / (stem + "-" + number + suffix + extension);
        if (!std::filesystem::exists(path)) return path;
    }
}

void WriteTextFile(const std::filesystem::path& path, const std::string& text) {
    // Binary mode keeps line ends as they are in the text on every platform. An existing file of
    // that name is overwritten.
    std::ofstream out(path, std::ios::binary);
    out << text;
    // Flushing brings write errors out before the check; a file that could not be opened fails
    // here too.
    if (!out.flush()) throw Error(75, "无法写入文件: " + path.string());
}

}  // namespace suite
