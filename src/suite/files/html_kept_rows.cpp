#include "suite/files/html_kept_rows.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "suite/files/html_columns.h"

namespace suite::html_print {
namespace {

// Where a kept cell's spans go once the columns are laid out.
constexpr char kSpans = '\x02';

}  // namespace

std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", v);
    return text;
}

// A cell's HTML: its tag, class, spans, style and text. `lined`: a cell of the lines' table, its
// spans left to be put in at kSpans and a code kept on one line.
std::string CellHtml(const char* tag, const TableCell& cell, bool lined) {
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

KeptRow Kept(const char* tag, const TableRow& row) {
    KeptRow kept;
    for (const TableCell& cell : row) {
        KeptCell k;
        k.covered = cell.covered;
        k.colSpan = cell.colSpan;
        k.rowSpan = cell.rowSpan;
        if (!cell.covered) k.html = CellHtml(tag, cell, true);
        if (!cell.covered && !OneLine(cell)) k.pieces = BreakPieces(cell.text);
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
        for (size_t i = 0; i < cell.pieces.size(); ++i) {
            char ems[32];
            std::snprintf(ems, sizeof ems, i ? ";%.2f" : "%.2f", cell.pieces[i]);
            line += ems;
        }
        line += ",";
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
            size_t a = text.find(','), b = text.find(',', a + 1), e = text.find(',', b + 1);
            cell.colSpan = std::atoi(text.substr(0, a).c_str());
            cell.rowSpan = std::atoi(text.substr(a + 1, b - a - 1).c_str());
            const std::string pieces = text.substr(b + 1, e - b - 1);
            for (size_t p = 0; p < pieces.size();) {
                const size_t q = pieces.find(';', p);
                cell.pieces.push_back(std::atof(pieces.substr(p, q - p).c_str()));
                if (q == std::string::npos) break;
                p = q + 1;
            }
            cell.html = text.substr(e + 1);
        }
        row.push_back(std::move(cell));
        at = end;
    }
    return row;
}

// The row's cells in one part's columns (ascending), after `lead`. A cell spanning into the part
// from a column outside it shows again, spanning what of it the part holds.
std::string PartRow(const KeptRow& row, const std::vector<size_t>& cols, const std::string& lead,
                    const std::string& rowClass) {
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

}  // namespace suite::html_print
