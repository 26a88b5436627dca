// A table page as an HTML document made for paper. The browser paginates: @page gives the paper,
// orientation and margins and fills every margin box (so that the browser adds no header or
// footer of its own), the caption rows sit in <thead> and repeat on every page, rows never split,
// the top margin box names the print (and, its columns in parts, each part a named page, the part)
// and the bottom one counts the pages; the last row, the totals and the closing lines keep
// together. On screen the page shows as one sheet.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "suite/base/error.h"
#include "suite/files/html_columns.h"
#include "suite/files/html_table.h"

namespace suite {
namespace {

constexpr double kMmPerPoint = 0.3528;
// A group of rows up to this many prints on one page where it fits.
constexpr long kKeptGroupRows = 15;

// Where a kept cell's spans go once the columns are laid out.
constexpr char kSpans = '\x02';

// A cell's HTML: its tag, class, spans, style and text. `lined`: a cell of the lines' table, its
// spans left to be put in at kSpans and a code kept on one line.
std::string CellHtml(const char* tag, const TableCell& cell, bool lined = false) {
    std::string classes;
    if (cell.number) classes += "number";
    else if (lined && std::string(tag) == "td" && !cell.date && OneLine(cell)) classes += "code";
    if (cell.date) classes += classes.empty() ? "date" : " date";
    std::string open = std::string("<") + tag;
    if (!classes.empty()) open += " class=\"" + classes + "\"";
    if (lined) open += kSpans;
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

// A kept cell's HTML with its spans.
std::string WithSpans(const std::string& html, int colSpan, int rowSpan) {
    std::string spans;
    if (colSpan > 1) spans += " colspan=\"" + std::to_string(colSpan) + "\"";
    if (rowSpan > 1) spans += " rowspan=\"" + std::to_string(rowSpan) + "\"";
    const size_t at = html.find(kSpans);
    return at == std::string::npos ? html : html.substr(0, at) + spans + html.substr(at + 1);
}

// A cell as kept until the columns are laid out.
struct KeptCell {
    bool covered = false;
    int colSpan = 1, rowSpan = 1;
    std::string html;
};
using KeptRow = std::vector<KeptCell>;

KeptRow Kept(const char* tag, const TableRow& row) {
    KeptRow kept;
    for (const TableCell& cell : row) {
        KeptCell k;
        k.covered = cell.covered;
        k.colSpan = cell.colSpan;
        k.rowSpan = cell.rowSpan;
        if (!cell.covered) k.html = CellHtml(tag, cell, true);
        kept.push_back(std::move(k));
    }
    return kept;
}

// One line of the file the rows are kept in: per cell a separator, then "-" for a covered cell or
// its spans and HTML (line breaks and separators in texts become blanks).
std::string KeptLine(const KeptRow& row) {
    std::string line = "R";
    for (const KeptCell& cell : row) {
        line += '\x1f';
        if (cell.covered) {
            line += '-';
            continue;
        }
        line += std::to_string(cell.colSpan) + "," + std::to_string(cell.rowSpan) + ",";
        for (char c : cell.html) line += c == '\n' || c == '\r' || c == '\x1f' ? ' ' : c;
    }
    return line + "\n";
}

KeptRow ParseKept(const std::string& line) {
    KeptRow row;
    size_t at = line.find('\x1f');
    while (at != std::string::npos) {
        size_t end = line.find('\x1f', at + 1);
        std::string text = line.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
        KeptCell cell;
        if (text == "-") {
            cell.covered = true;
        } else {
            size_t a = text.find(','), b = text.find(',', a + 1);
            cell.colSpan = std::atoi(text.substr(0, a).c_str());
            cell.rowSpan = std::atoi(text.substr(a + 1, b - a - 1).c_str());
            cell.html = text.substr(b + 1);
        }
        row.push_back(std::move(cell));
        at = end;
    }
    return row;
}

// The row's cells in one part's columns (ascending), after `lead`. A cell spanning into the part
// from a column outside it shows again, spanning what of it the part holds.
std::string PartRow(const KeptRow& row, const std::vector<size_t>& cols, const std::string& lead,
                    const std::string& rowClass = "") {
    std::vector<long> origin(row.size(), -1);
    for (size_t c = 0; c < row.size(); ++c)
        if (!row[c].covered)
            for (size_t k = 1; k < static_cast<size_t>(std::max(row[c].colSpan, 1)) && c + k < row.size(); ++k)
                origin[c + k] = static_cast<long>(c);
    auto inPart = [&](size_t c) { return std::binary_search(cols.begin(), cols.end(), c); };
    auto spanIn = [&](size_t from, size_t to) {
        return static_cast<int>(std::count_if(cols.begin(), cols.end(), [&](size_t c) { return c >= from && c < to; }));
    };
    std::string h = rowClass.empty() ? "<tr>" : "<tr class=\"" + rowClass + "\">";
    h += lead;
    for (size_t i = 0; i < cols.size(); ++i) {
        const size_t c = cols[i];
        if (c >= row.size()) continue;
        const KeptCell& cell = row[c];
        if (!cell.covered) {
            h += WithSpans(cell.html, spanIn(c, c + static_cast<size_t>(std::max(cell.colSpan, 1))), cell.rowSpan);
            continue;
        }
        const long o = origin[c];
        if (o < 0 || inPart(static_cast<size_t>(o)) || (i > 0 && static_cast<long>(cols[i - 1]) > o)) continue;
        const KeptCell& from = row[static_cast<size_t>(o)];
        h += WithSpans(from.html, spanIn(c, static_cast<size_t>(o) + static_cast<size_t>(from.colSpan)), from.rowSpan);
    }
    return h + "</tr>\n";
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

// What runs over every printed page: a voucher's title and code, else the print's title.
std::string RunningHead(const TablePage& page) { return page.runningHead.empty() ? page.title : page.runningHead; }

// Every margin box of the page: the running head over it, the page numbers under it, the others
// empty.
std::string MarginBoxes(const TablePage& page) {
    const std::string head = RunningHead(page);
    std::string boxes;
    for (const char* box : {"top-left", "top-center", "top-right", "bottom-left", "bottom-center", "bottom-right"}) {
        std::string content = "\"\"";
        if (std::string(box) == "bottom-center") content = CounterContent(page.pageNumbers);
        if (std::string(box) == "top-center" && !head.empty()) content = CounterContent(head);
        boxes += std::string("@") + box + "{content:" + content + ";font-size:9pt}";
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
                 ";font-size:9pt}}\ndiv.part" + std::to_string(k) + "{page:part" + std::to_string(k) + "}\n";
    return rules;
}

std::string DocumentHead(const TablePage& page, size_t parts) {
    const PageSetup& setup = page.setup;
    auto [paperWidth, paperHeight] = PaperSize(setup);
    return "<!DOCTYPE html>\n<html lang=\"zh-CN\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
           HtmlEscape(page.title) + "</title>\n<style>\n" + CssPageRule(setup, MarginBoxes(page)) + "\n" +
           PartPageRules(page, parts) +
           "body{font-family:\"WenQuanYi Zen Hei\",\"Noto Sans CJK SC\",\"Microsoft YaHei\",sans-serif;"
           "font-size:9pt;margin:0;color:#000}\n"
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
           "table.lines td{overflow-wrap:anywhere}\n"
           "table.lines td.tail{border:none;padding:1mm 0 0;font-size:9pt}\n"
           "td.tail table.items th,td.tail table.items td{border:none;background:none;font-weight:normal}\n"
           "td.tail table.items th{text-align:right}\n"
           "table.lines th{font-weight:normal;background:#eee;text-align:center}\n"
           "table.lines thead{display:table-header-group}\n"
           "table.lines tr{break-inside:avoid;page-break-inside:avoid}\n"
           "tbody.group,tbody.tail{break-inside:avoid;page-break-inside:avoid}\n"
           ".number{text-align:right;white-space:nowrap}\n"
           ".date,.code{white-space:nowrap}\n"
           "tr.total td{font-weight:bold}\n"
           "p.note{margin:1mm 0}\n"
           "div.part+div.part{break-before:page;page-break-before:always}\n"
           "p.part{margin:0 0 1.5mm}\n"
           "@media screen{body{background:#d9d9d9}.sheet{background:#fff;box-sizing:border-box;"
           "width:" + Number(paperWidth) + "mm;min-height:" + Number(paperHeight) + "mm;margin:6mm auto;"
           "padding:" + Number(setup.top) + "mm " + Number(setup.right) + "mm " + Number(setup.bottom) + "mm " +
           Number(setup.left) + "mm;box-shadow:0 0 2mm #888}}\n"
           "</style>\n</head>\n<body>\n<div class=\"sheet\">\n";
}

// The columns printed, in order: all but those the widths hide.
std::vector<size_t> ShownColumns(const TablePage& page, size_t columns) {
    std::vector<size_t> shown;
    for (size_t c = 0; c < columns; ++c)
        if (c >= page.widths.size() || page.widths[c] > 0) shown.push_back(c);
    return shown;
}

// The caption of a column, from the first caption row that has one.
std::string CaptionOf(const TablePage& page, size_t column) {
    for (const TableRow& row : page.head)
        if (column < row.size() && !row[column].covered && !row[column].text.empty()) return row[column].text;
    return {};
}

}  // namespace

struct HtmlPageBuilder::Impl {
    TablePage frame;
    ColumnNeeds needs;
    std::FILE* kept = nullptr;
    long rows = 0;
    size_t columns = 0;
    std::vector<int> released;  // per column, the rows still under a merge shown in its first row

    ~Impl() {
        if (kept) std::fclose(kept);
    }
    void Put(const std::string& line) {
        if (std::fwrite(line.data(), 1, line.size(), kept) != line.size()) throw Error(75, "无法写入打印的临时文件");
    }
};

HtmlPageBuilder::HtmlPageBuilder(const TablePage& frame) : impl_(std::make_unique<Impl>()) {
    impl_->frame = frame;
    impl_->frame.body.clear();
    for (const TableRow& row : frame.head) {
        impl_->needs.Caption(row);
        impl_->columns = std::max(impl_->columns, row.size());
    }
    impl_->kept = std::tmpfile();
    if (!impl_->kept) throw Error(75, "无法建立打印的临时文件");
}

HtmlPageBuilder::~HtmlPageBuilder() = default;

void HtmlPageBuilder::Row(const TableRow& given) {
    // A cell merged down over more rows than a group keeps together shows in its first row only,
    // the rows below it blank: a merge as long as a page would keep its rows off the page.
    TableRow row = given;
    std::vector<int>& released = impl_->released;
    released.resize(std::max(released.size(), row.size()), 0);
    for (size_t c = 0; c < row.size(); ++c) {
        TableCell& cell = row[c];
        if (cell.covered && released[c] > 0) {
            cell = TableCell();
            --released[c];
        } else if (!cell.covered && cell.colSpan == 1 && cell.rowSpan > kKeptGroupRows) {
            released[c] = cell.rowSpan - 1;
            cell.rowSpan = 1;
        }
    }
    impl_->needs.Value(row);
    impl_->columns = std::max(impl_->columns, row.size());
    impl_->Put(KeptLine(Kept("td", row)));
    ++impl_->rows;
}

void HtmlPageBuilder::StartGroup() { impl_->Put("G\n"); }

void HtmlPageBuilder::Finish(const TablePage& page, std::ostream& out) {
    Impl& d = *impl_;
    for (const TableRow& row : page.foot) {
        d.needs.Value(row);
        d.columns = std::max(d.columns, row.size());
    }
    const PageSetup& setup = d.frame.setup;
    const double contentWidth = PaperSize(setup).first - setup.left - setup.right;
    ColumnChoice choice;
    choice.shown = ShownColumns(d.frame, d.columns);
    choice.keys = d.frame.keys;
    choice.leads = d.frame.leads;
    choice.ownNumber = d.frame.numberColumn;
    for (size_t c = 0; c < d.frame.widths.size(); ++c) d.needs.Least(c, d.frame.widths[c]);
    const ColumnPlan plan = PlanColumns(d.needs, choice, d.rows, contentWidth);
    const size_t parts = plan.parts.size();

    out << DocumentHead(d.frame, parts);
    // The title and items print on the first page of the first part: a part is a named page.
    if (parts > 1) out << "<div class=\"part part1\">\n";
    if (!d.frame.title.empty()) out << "<h1>" << HtmlEscape(d.frame.title) << "</h1>\n";
    out << ItemsHtml(d.frame.items, "head");
    if (parts > 1) {
        std::string keys;
        for (size_t k : plan.keys)
            if (!d.frame.numberColumn || k != choice.shown.front()) keys += "“" + CaptionOf(d.frame, k) + "”";
        out << "<p class=\"note\">"
            << HtmlEscape("列多于一页之宽：分 " + std::to_string(parts) + " 部分打印，每部分重复行号" +
                          (keys.empty() ? "" : "和" + keys) + "。")
            << "</p>\n";
    }
    std::vector<KeptRow> head, foot;
    for (const TableRow& row : d.frame.head) head.push_back(Kept("th", row));
    for (const TableRow& row : page.foot) foot.push_back(Kept("td", row));
    // What closes the print, under the last part's rows: its items and notes, on the page of its
    // last row.
    std::string closing = ItemsHtml(page.footItems, "foot");
    for (const std::string& t : page.notes) closing += "<p class=\"note\">" + HtmlEscape(t) + "</p>\n";
    char* line = nullptr;
    size_t capacity = 0;
    // The rows of each group: a group longer than part of a page breaks where the page ends, not
    // before it, so that no page stands empty under its captions.
    std::vector<long> groupRows;
    std::rewind(d.kept);
    for (ssize_t length; (length = ::getline(&line, &capacity, d.kept)) > 0;) {
        if (line[0] == 'G') groupRows.push_back(0);
        else if (!groupRows.empty()) ++groupRows.back();
    }
    for (size_t p = 0; p < parts; ++p) {
        const std::vector<size_t>& cols = plan.parts[p];
        std::vector<size_t> sorted = cols;
        std::sort(sorted.begin(), sorted.end());
        double ems = plan.Numbered() ? plan.numberEms : 0;
        for (size_t c : cols) ems += plan.ems[c];
        const bool full = ems * plan.points * kMmPerPoint >= 0.6 * contentWidth;
        const size_t width = sorted.size() + (plan.Numbered() ? 1 : 0);
        if (parts > 1) {
            if (p > 0) out << "<div class=\"part part" << p + 1 << "\">\n";
            out << "<p class=\"part\">"
                << HtmlEscape((p > 0 ? d.frame.title + "（续）" : std::string()) + "第 " + std::to_string(p + 1) +
                              " 部分，共 " + std::to_string(parts) + " 部分")
                << "</p>\n";
        }
        out << "<table class=\"lines\" style=\"font-size:" << Number(plan.points) << "pt;width:" << (full ? "100%" : "auto")
            << "\">\n<colgroup>";
        if (plan.Numbered()) out << "<col style=\"width:" << Number(plan.numberEms) << "em\">";
        for (size_t c : sorted) out << "<col style=\"width:" << Number(plan.ems[c]) << "em\">";
        out << "</colgroup>\n<thead>";
        for (size_t r = 0; r < head.size(); ++r) {
            std::string lead;
            if (plan.Numbered() && r == 0)
                lead = head.size() > 1 ? "<th rowspan=\"" + std::to_string(head.size()) + "\">行</th>" : "<th>行</th>";
            out << PartRow(head[r], sorted, lead);
        }
        out << "</thead>\n<tbody>\n";
        std::rewind(d.kept);
        long number = 0;
        size_t group = 0;
        ssize_t length;
        while ((length = ::getline(&line, &capacity, d.kept)) > 0) {
            std::string text(line, static_cast<size_t>(length));
            if (text[0] == 'G') {
                const bool kept = groupRows[group++] <= kKeptGroupRows;
                // Groups after the last row would part it from the closing lines.
                if (number < d.rows) out << "</tbody>\n<tbody" << (kept ? " class=\"group\"" : "") << ">\n";
                continue;
            }
            if (!text.empty() && text.back() == '\n') text.pop_back();
            ++number;
            // The last row, the totals and the closing lines print on one page.
            if (number == d.rows) out << "</tbody>\n<tbody class=\"tail\">\n";
            std::string lead = plan.Numbered() ? "<td class=\"number\">" + std::to_string(number) + "</td>" : "";
            out << PartRow(ParseKept(text), sorted, lead);
        }
        if (d.rows == 0) out << "</tbody>\n<tbody class=\"tail\">\n";
        for (const KeptRow& row : foot) out << PartRow(row, sorted, plan.Numbered() ? "<td></td>" : "", "total");
        if (p + 1 == parts && !closing.empty())
            out << "<tr><td class=\"tail\" colspan=\"" << width << "\">\n" << closing << "</td></tr>\n";
        out << "</tbody>\n</table>\n" << (parts > 1 ? "</div>\n" : "");
    }
    std::free(line);
    if (std::ferror(d.kept)) throw Error(75, "无法读回打印的临时文件");
    out << "</div>\n</body>\n</html>\n";
}

std::string RenderHtmlPage(const TablePage& page) {
    HtmlPageBuilder builder(page);
    for (const TableRow& row : page.body) builder.Row(row);
    std::ostringstream out;
    builder.Finish(page, out);
    return out.str();
}

}  // namespace suite

