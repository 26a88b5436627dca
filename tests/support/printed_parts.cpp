/*
 * Reads a printed HTML page back into what tests can check: the captions of each line table, which
 * of its columns hold text, and the captions a note names as left out. PrintedParts finds the
 * tables and gives their bounds to PartOf, which collects cells with RowsIn and places them with
 * Grid, so that captions and values meet by column index. It works by plain text search and counts
 * on lower-case tags, closed cells and no nested tables.
 */
#include "support/printed_parts.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace testsupport {
namespace {

// The number an attribute of a cell's opening tag holds, 1 when it has none.
int SpanOf(const std::string& tag, const std::string& name) {
    // Skips the name, the equals sign and the quote; stoi then stops at the closing quote, so
    // colspan="3" gives 3. A span of 0 is raised to 1.
    const size_t at = tag.find(name + "=\"");
    return at == std::string::npos ? 1 : std::max(1, std::stoi(tag.substr(at + name.size() + 2)));
}

// A cell's text: its tags taken out, blanks at its ends too.
std::string TextOf(const std::string& html) {
    // Entities are not decoded, so a cell holding only &nbsp; counts as having text.
    std::string text;
    bool inTag = false;
    for (char c : html) {
        if (c == '<') inTag = true;
        else if (c == '>') inTag = false;
        else if (!inTag) text += c;
    }
    const size_t from = text.find_first_not_of(" \t\r\n");
    return from == std::string::npos ? std::string() : text.substr(from, text.find_last_not_of(" \t\r\n") - from + 1);
}

struct Cell {
    // Without its closing bracket; kept for the spans that Grid reads from it.
    std::string tag;  // the opening tag
    std::string text;
};

// The cells of the rows between `from` and `to`, row by row.
std::vector<std::vector<Cell>> RowsIn(const std::string& html, size_t from, size_t to) {
    std::vector<std::vector<Cell>> rows;
    for (size_t tr = html.find("<tr", from); tr < to; tr = html.find("<tr", tr + 1)) {
        // A row without an end tag gives npos here, and the minimum then ends it at `to`.
        const size_t end = std::min(html.find("</tr>", tr), to);
        std::vector<Cell> cells;
        for (size_t at = html.find("<t", tr + 3); at < end; at = html.find("<t", at + 1)) {
            const char kind = html[at + 2];
            // The search for "<t" also meets other tags: the third letter must be d or h, and a
            // bracket or a blank must follow, which keeps <thead> out.
            if ((kind != 'd' && kind != 'h') || (html[at + 3] != '>' && html[at + 3] != ' ')) continue;
            const size_t open = html.find('>', at);
            const size_t close = html.find(kind == 'd' ? "</td>" : "</th>", open);
            cells.push_back({html.substr(at, open - at), TextOf(html.substr(open + 1, close - open - 1))});
            // Goes on behind the cell, so markup inside it is not taken for another cell.
            at = close;
        }
        rows.push_back(std::move(cells));
        tr = end;
    }
    return rows;
}

// Lays the rows out on the table's grid, cells spanning columns and rows: per row, the cell each
// column holds (nullptr where none begins or reaches).
std::vector<std::vector<const Cell*>> Grid(const std::vector<std::vector<Cell>>& rows) {
    // The grid points into `rows`, which must outlive it unchanged; PartOf keeps `head` and `body`
    // for that reason.
    std::vector<std::vector<const Cell*>> grid;
    std::vector<int> below;             // per column, the rows a cell above still covers
    std::vector<const Cell*> covering;  // per column, that cell
    for (const std::vector<Cell>& row : rows) {
        std::vector<const Cell*> line(below.size(), nullptr);
        // Columns covered from above are filled first, and the row's own cells then take the free
        // ones.
        for (size_t c = 0; c < below.size(); ++c)
            if (below[c] > 0) line[c] = covering[c];
        size_t column = 0;
        for (const Cell& cell : row) {
            while (column < below.size() && below[column] > 0) ++column;
            const size_t span = static_cast<size_t>(SpanOf(cell.tag, "colspan"));
            const int down = SpanOf(cell.tag, "rowspan");
            // The three vectors grow together, since they share one column index.
            if (below.size() < column + span) {
                below.resize(column + span, 0);
                covering.resize(column + span, nullptr);
                line.resize(column + span, nullptr);
            }
            for (size_t k = column; k < column + span; ++k) {
                line[k] = &cell;
                // The count includes the cell's own row, which the countdown after the row takes
                // off: a rowspan of 2 falls to 1, covers the next row, then falls to 0 and frees
                // the column.
                if (down > 1) below[k] = down, covering[k] = &cell;
            }
            column += span;
        }
        for (int& rows : below)
            if (rows > 0) --rows;
        grid.push_back(std::move(line));
    }
    return grid;
}

PrintedPart PartOf(const std::string& html, size_t table, size_t end) {
    const size_t headEnd = html.find("</thead>", table);
    // The closing lines under the last rows span the table: the rows end there.
    const size_t tail = html.find("<td class=\"tail\"", headEnd);
    // A missing tail is npos and that of a later table lies beyond `end`, so neither moves it.
    // Otherwise the end goes back to the start of the row holding the tail.
    if (tail < end) end = html.rfind("<tr", tail);
    const std::vector<std::vector<Cell>> head = RowsIn(html, table, headEnd);
    const std::vector<std::vector<Cell>> body = RowsIn(html, headEnd, end);
    const std::vector<std::vector<const Cell*>> captions = Grid(head), rows = Grid(body);
    size_t columns = 0;
    for (const auto& line : captions) columns = std::max(columns, line.size());
    PrintedPart part;
    for (size_t c = 0; c < columns; ++c) {
        std::string caption;
        // The lowest caption that is not empty wins: under a group heading over two columns each
        // gets its own caption, while a heading spanning all rows stays.
        for (const auto& line : captions)
            if (c < line.size() && line[c] && !line[c]->text.empty()) caption = line[c]->text;
        // Skipped before both lists are filled, so captions and filled keep the same index, on
        // which Blank relies.
        if (caption == "行") continue;
        bool filled = false;
        // One text in any row is enough. A cell spanning several columns counts for each of them.
        for (const auto& line : rows) filled = filled || (c < line.size() && line[c] && !line[c]->text.empty());
        part.captions.push_back(caption);
        part.filled.push_back(filled);
    }
    return part;
}

}  // namespace

std::vector<std::string> PrintedPart::Blank() const {
    std::vector<std::string> blank;
    for (size_t c = 0; c < captions.size(); ++c)
        if (!filled[c]) blank.push_back(captions[c]);
    return blank;
}

// A file that cannot be opened gives an empty text, and so an object without parts.
PrintedParts PrintedParts::OfFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return PrintedParts(text.str());
}

PrintedParts::PrintedParts(const std::string& html) {
    // Matched literally: class must be the first attribute and "lines" its whole value. Parts are
    // kept in page order.
    const std::string tableTag = "<table class=\"lines\"";
    for (size_t table = html.find(tableTag); table != std::string::npos; table = html.find(tableTag, table + 1))
        parts.push_back(PartOf(html, table, html.find("</table>", table)));
    // Only the first such note is read; without one, leftOut stays empty.
    const size_t named = html.find("各行皆空，不打印");
    if (named == std::string::npos) return;
    // From the sentence's start: after the note's last full stop, else its opening tag.
    const size_t stop = html.rfind("。", named), tag = html.rfind('>', named);
    // The full stop takes more than one byte, hence its size and not 1. With neither mark found,
    // npos + 1 wraps to 0, the start of the page.
    const size_t from = stop != std::string::npos && stop > tag ? stop + std::string("。").size() : tag + 1;
    const std::string sentence = html.substr(from, named - from);
    const std::string open = "“", close = "”";
    // Collects each text between an opening and a closing quotation mark: “A” and “B” give A and
    // B. An opening mark without a closing one ends the search.
    for (size_t at = sentence.find(open); at != std::string::npos; at = sentence.find(open, at + 1)) {
        const size_t end = sentence.find(close, at);
        if (end == std::string::npos) break;
        leftOut.push_back(sentence.substr(at + open.size(), end - at - open.size()));
        at = end;
    }
}

// True when one part has the caption; the whole text must match, not a piece of it.
bool PrintedParts::Prints(const std::string& caption) const {
    return std::any_of(parts.begin(), parts.end(), [&](const PrintedPart& part) {
        return std::find(part.captions.begin(), part.captions.end(), caption) != part.captions.end();
    });
}

// Made for failure messages, as in "part 1: A B; part 3: C": parts count from 1, and those without
// blank columns are passed over. An empty result means no printed column is blank.
std::string PrintedParts::BlankColumns() const {
    std::string out;
    for (size_t p = 0; p < parts.size(); ++p) {
        const std::vector<std::string> blank = parts[p].Blank();
        if (blank.empty()) continue;
        out += (out.empty() ? "" : "; ") + std::string("part ") + std::to_string(p + 1) + ":";
        for (const std::string& caption : blank) out += " " + caption;
    }
    return out;
}

}  // namespace testsupport
