#include "suite/files/html_page_document.h"

#include "suite/files/html_kept_rows.h"

namespace suite::html_print {
namespace {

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

// What runs over every printed page: a voucher's title and code, else the print's title.
std::string RunningHead(const TablePage& page) { return page.runningHead.empty() ? page.title : page.runningHead; }

// The running head and the page numbers print in a band (kHeadBandMm) inside the margins the
// person set, beside the lines.
// The page's own sans-serif fonts: the margin boxes take the page's, not the body's.
const std::string kFonts = "font-family:\"WenQuanYi Zen Hei\",\"Noto Sans CJK SC\",\"Microsoft YaHei\",sans-serif";
const std::string kHeadStyle = ";" + kFonts + ";font-size:9pt;vertical-align:bottom;padding-bottom:1mm";
const std::string kNumberStyle = ";" + kFonts + ";font-size:9pt;vertical-align:top;padding-top:1mm";

// Every margin box of the page: the running head over it, the page numbers under it, the others
// empty.
std::string MarginBoxes(const TablePage& page) {
    const std::string head = RunningHead(page);
    std::string boxes;
    for (const char* box : {"top-left", "top-center", "top-right", "bottom-left", "bottom-center", "bottom-right"}) {
        std::string content = "\"\"";
        if (std::string(box) == "bottom-center") content = CounterContent(page.pageNumbers);
        if (std::string(box) == "top-center" && !head.empty()) content = CounterContent(head);
        boxes += std::string("@") + box + "{content:" + content + (box[0] == 't' ? kHeadStyle : kNumberStyle) + "}";
    }
    return boxes;
}

// The pages of part k (from 1) of n: named pages whose running head says which part they are.
std::string PartPageRules(const TablePage& page, size_t parts) {
    if (parts < 2) return {};
    std::string rules;
    for (size_t k = 1; k <= parts; ++k)
        rules += "@page part" + std::to_string(k) + "{@top-center{content:" +
                 CounterContent(RunningHead(page) + (k > 1 ? "（续）" : "") + " 第 " + std::to_string(k) +
                                " 部分，共 " + std::to_string(parts) + " 部分") +
                 kHeadStyle + "}}\ndiv.part" + std::to_string(k) + "{page:part" + std::to_string(k) + "}\n";
    return rules;
}

}  // namespace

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

PageSetup WithHeadBands(PageSetup setup) {
    setup.top += kHeadBandMm;
    setup.bottom += kHeadBandMm;
    return setup;
}

std::string DocumentHead(const TablePage& page, size_t parts) {
    const PageSetup& setup = page.setup;
    auto [paperWidth, paperHeight] = PaperSize(setup);
    return "<!DOCTYPE html>\n<html lang=\"zh-CN\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
           HtmlEscape(page.title) + "</title>\n<style>\n" + CssPageRule(setup, MarginBoxes(page)) + "\n" +
           PartPageRules(page, parts) +
           "body{" + kFonts + ";font-size:9pt;margin:0;color:#000}\n"
           "h1{text-align:center;font-size:16pt;margin:0 0 3mm;letter-spacing:0.1em}\n"
           "table{border-collapse:collapse}\n"
           "table.items{margin:0 0 2mm;width:100%}\n"
           "table.items th{font-weight:normal;text-align:right;white-space:nowrap;width:1%;"
           "padding:0.6mm 0.5mm 0.6mm 2mm}\n"
           "table.items td{padding:0.6mm 1mm;width:32%}\n"
           "table.foot{margin:2mm 0 0}\n"
           "table.lines{line-height:1.3}\n"
           "table.lines th,table.lines td{border:0.5pt solid #333;padding:0.15em 0.3em;overflow-wrap:normal;"
           "word-break:normal}\n"
           "table.lines td{overflow-wrap:anywhere;vertical-align:top}\n"
           "table.lines td.tail{border:none;padding:1mm 0 0;font-size:9pt}\n"
           "td.tail table.items th,td.tail table.items td{border:none;background:none;font-weight:normal}\n"
           "td.tail table.items th{text-align:right}\n"
           "table.lines th{font-weight:normal;background:#eee;text-align:center;word-break:keep-all}\n"
           "table.lines thead{display:table-header-group}\n"
           "table.lines tr{break-inside:avoid;page-break-inside:avoid}\n"
           "tbody.group,tbody.tail{break-inside:avoid;page-break-inside:avoid}\n"
           ".number{text-align:right;white-space:nowrap}\n"
           ".date,.code{white-space:nowrap}\n"
           "tr.total td{font-weight:bold}\n"
           "p.note{margin:1mm 0}\n"
           "div.part+div.part{break-before:page;page-break-before:always}\n"
           "p.part{margin:0 0 1.5mm}\n"
           // On paper the running head names the part; the sheet on screen has none.
           "@media print{p.part{display:none}}\n"
           "@media screen{body{background:#d9d9d9}.sheet{background:#fff;box-sizing:border-box;"
           "width:" + Number(paperWidth) + "mm;min-height:" + Number(paperHeight) + "mm;margin:6mm auto;"
           "padding:" + Number(setup.top) + "mm " + Number(setup.right) + "mm " + Number(setup.bottom) + "mm " +
           Number(setup.left) + "mm;box-shadow:0 0 2mm #888}}\n"
           "</style>\n</head>\n<body>\n<div class=\"sheet\">\n";
}

}  // namespace suite::html_print
