// A table page as an HTML document made for paper. The browser paginates: @page gives the paper,
// orientation and margins, the caption rows sit in <thead> and repeat on every page, rows never
// split, and the bottom margin box counts the pages. On screen the page shows as one sheet.
#include <algorithm>
#include <cstdio>

#include "suite/files/html_table.h"
#include "suite/base/text_table.h"

namespace suite {
namespace {

constexpr double kMmPerPoint = 0.3528;
constexpr double kBodyPoints = 9, kSmallestPoints = 6.5;

// A code, a date or another text without blanks in plain letters: never broken over lines.
bool CodeLike(const std::string& text) {
    if (text.empty() || text.size() > 24) return false;
    for (char c : text)
        if (static_cast<unsigned char>(c) <= ' ' || static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// `fixed`: a table of fixed widths, where codes are kept from wrapping.
std::string CellHtml(const char* tag, const TableCell& cell, bool fixed = false) {
    std::string classes;
    if (cell.number) classes += "number";
    else if (fixed && !cell.date && CodeLike(cell.text)) classes += "code";
    if (cell.date) classes += classes.empty() ? "date" : " date";
    std::string open = std::string("<") + tag;
    if (!classes.empty()) open += " class=\"" + classes + "\"";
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

std::string RowsHtml(const char* tag, const std::vector<TableRow>& rows, bool fixed, const std::string& rowClass = "") {
    std::string h;
    for (const TableRow& row : rows) {
        h += rowClass.empty() ? "<tr>" : "<tr class=\"" + rowClass + "\">";
        for (const TableCell& cell : row)
            if (!cell.covered) h += CellHtml(tag, cell, fixed);
        h += "</tr>\n";
    }
    return h;
}

// Items side by side, three to a row: caption, then value.
std::string ItemsHtml(const std::vector<PageItem>& items, const char* tableClass) {
    if (items.empty()) return {};
    std::string h = std::string("<table class=\"items ") + tableClass + "\">\n";
    for (size_t i = 0; i < items.size(); i += 3) {
        h += "<tr>";
        for (size_t k = i; k < i + 3; ++k) {
            if (k < items.size())
                h += "<th>" + HtmlEscape(items[k].caption) + "：</th>" + CellHtml("td", items[k].value);
            else
                h += "<th></th><td></td>";
        }
        h += "</tr>\n";
    }
    return h + "</table>\n";
}

// Width of a text in ems: wide (CJK) characters one em, others a little over half.
double TextEms(const std::string& text) { return 0.55 * static_cast<double>(DisplayWidth(text)); }

constexpr double kTwipsPerMm = 56.7;

double WidthsMm(const TablePage& page) {
    double twips = 0;
    for (int w : page.widths) twips += std::max(w, 0);
    return twips / kTwipsPerMm;
}

// Font size that lets the table's natural width fit the paper: each column as wide as its
// caption and its widest cell (long texts wrap beyond 20 ems); with fixed widths, as much
// smaller than the body's size as the widths are wider than the paper.
double TablePoints(const TablePage& page, double paperWidthMm) {
    if (page.fixedWidths && WidthsMm(page) > 0)
        return std::clamp(kBodyPoints * paperWidthMm / WidthsMm(page), kSmallestPoints, kBodyPoints);
    std::vector<double> widths;
    auto measure = [&](const std::vector<TableRow>& rows) {
        for (const TableRow& row : rows)
            for (size_t c = 0; c < row.size(); ++c) {
                if (row[c].covered || row[c].colSpan > 1) continue;
                if (widths.size() <= c) widths.resize(c + 1, 0);
                widths[c] = std::max(widths[c], std::min(TextEms(row[c].text), 20.0));
            }
    };
    measure(page.head);
    measure(page.body);
    measure(page.foot);
    double ems = 0;
    for (double w : widths) ems += w + 1.0;  // padding and rule
    if (ems <= 0) return kBodyPoints;
    return std::clamp(paperWidthMm / (ems * kMmPerPoint), kSmallestPoints, kBodyPoints);
}

// "第 %p 页 共 %P 页" as CSS content with the page counters.
std::string CounterContent(const std::string& pattern) {
    std::string content, literal;
    auto flush = [&] {
        if (literal.empty()) return;
        std::string quoted;
        for (char c : literal) {
            if (c == '"' || c == '\\') quoted += '\\';
            quoted += c;
        }
        content += "\"" + quoted + "\" ";
        literal.clear();
    };
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && (pattern[i + 1] == 'p' || pattern[i + 1] == 'P')) {
            flush();
            content += pattern[i + 1] == 'p' ? "counter(page) " : "counter(pages) ";
            ++i;
        } else {
            literal += pattern[i];
        }
    }
    flush();
    return content.empty() ? "none" : content;
}

std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", v);
    return text;
}

}  // namespace

std::string HtmlPageHead(const TablePage& page) {
    const PageSetup& setup = page.setup;
    auto [paperWidth, paperHeight] = PaperSize(setup);
    double contentWidth = paperWidth - setup.left - setup.right;
    double points = TablePoints(page, contentWidth);
    bool squeezed = points <= kSmallestPoints;
    bool fixed = page.fixedWidths && WidthsMm(page) > 0;
    std::string h = "<!DOCTYPE html>\n<html lang=\"zh-CN\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
                    HtmlEscape(page.title) + "</title>\n<style>\n" +
                    CssPageRule(setup, "@bottom-center{content:" + CounterContent(page.pageNumbers) +
                                           ";font-size:9pt}" +
                                           (page.runningHead.empty()
                                                ? std::string()
                                                : "@top-center{content:" + CounterContent(page.runningHead) +
                                                      ";font-size:9pt}")) +
                    "\n"
                    "body{font-family:\"WenQuanYi Zen Hei\",\"Noto Sans CJK SC\",\"Microsoft YaHei\",sans-serif;"
                    "font-size:9pt;margin:0;color:#000}\n"
                    "h1{text-align:center;font-size:16pt;margin:0 0 3mm;letter-spacing:0.1em}\n"
                    "table{border-collapse:collapse;width:100%}\n"
                    "table.items{margin:0 0 2mm}\n"
                    "table.items th{font-weight:normal;text-align:right;white-space:nowrap;width:1%;"
                    "padding:0.6mm 0.5mm 0.6mm 2mm}\n"
                    "table.items td{padding:0.6mm 1mm;width:32%}\n"
                    "table.foot{margin:2mm 0 0}\n"
                    "table.lines{font-size:" + Number(points) + "pt}\n"
                    "table.lines th,table.lines td{border:0.2mm solid #333;padding:0.6mm 1mm}\n"
                    "table.lines th{font-weight:normal;background:#eee" + (squeezed || fixed ? "" : ";white-space:nowrap") +
                    "}\n"
                    "table.lines thead{display:table-header-group}\n"
                    "table.lines tr{break-inside:avoid;page-break-inside:avoid}\n"
                    "table.fixed{table-layout:fixed}\n"
                    "table.fixed th,table.fixed td{padding:0.3mm 0.5mm;overflow-wrap:anywhere;word-break:break-all;"
                    "line-height:1.15}\n"
                    "table.fixed .code{white-space:nowrap;word-break:normal;overflow:hidden}\n"
                    "tbody.group{break-inside:avoid;page-break-inside:avoid}\n"
                    ".number{text-align:right;white-space:nowrap}\n"
                    ".date{white-space:nowrap}\n"
                    "tr.total td{font-weight:bold}\n"
                    "p.note{margin:1mm 0}\n"
                    "@media screen{body{background:#d9d9d9}.sheet{background:#fff;box-sizing:border-box;"
                    "width:" + Number(paperWidth) + "mm;min-height:" + Number(paperHeight) + "mm;margin:6mm auto;"
                    "padding:" + Number(setup.top) + "mm " + Number(setup.right) + "mm " + Number(setup.bottom) + "mm " +
                    Number(setup.left) + "mm;box-shadow:0 0 2mm #888}}\n"
                    "</style>\n</head>\n<body>\n<div class=\"sheet\">\n";
    if (!page.title.empty()) h += "<h1>" + HtmlEscape(page.title) + "</h1>\n";
    h += ItemsHtml(page.items, "head");
    h += fixed ? "<table class=\"lines fixed\">\n" : "<table class=\"lines\">\n";
    if (fixed) {
        double total = WidthsMm(page) * kTwipsPerMm;
        h += "<colgroup>";
        for (int w : page.widths)
            h += w <= 0 ? "<col style=\"visibility:collapse;width:0\">"
                        : "<col style=\"width:" + Number(100.0 * w / total) + "%\">";
        h += "</colgroup>\n";
    } else if (!page.widths.empty()) {
        h += "<colgroup>";
        for (int w : page.widths) h += w <= 0 ? "<col style=\"visibility:collapse\">" : "<col>";
        h += "</colgroup>\n";
    }
    return h + "<thead>" + RowsHtml("th", page.head, false) + "</thead>\n<tbody>\n";
}

std::string HtmlBodyRows(const std::vector<TableRow>& rows, bool fixed) { return RowsHtml("td", rows, fixed); }

std::string HtmlPageTail(const TablePage& page) {
    std::string h = RowsHtml("td", page.foot, page.fixedWidths, "total") + "</tbody>\n</table>\n";
    h += ItemsHtml(page.footItems, "foot");
    for (const std::string& t : page.notes) h += "<p class=\"note\">" + HtmlEscape(t) + "</p>\n";
    return h + "</div>\n</body>\n</html>\n";
}

std::string RenderHtmlPage(const TablePage& page) {
    return HtmlPageHead(page) + HtmlBodyRows(page.body, page.fixedWidths) + HtmlPageTail(page);
}

}  // namespace suite
