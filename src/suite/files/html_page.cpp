// A table page as an HTML document made for paper. The browser paginates: @page gives the paper,
// orientation and margins and fills every margin box (so that the browser adds no header or
// footer of its own), the caption rows sit in <thead> and repeat on every page, rows never split,
// the top margin box names the print (and, its columns in parts, each part a named page, the part)
// and the bottom one counts the pages; the last rows, the totals and the closing lines keep
// together, and a row's cells read along its top line. On screen the page shows as one sheet.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "suite/base/error.h"
#include "suite/files/html_columns.h"
#include "suite/files/html_kept_rows.h"
#include "suite/files/html_page_breaks.h"
#include "suite/files/html_page_document.h"
#include "suite/files/html_table.h"

namespace suite {
namespace {

using namespace html_print;

constexpr double kMmPerPoint = 0.3528;
// A cell merged down over more rows than this shows in every row it covers.
constexpr long kMergedRows = 15;
// The last rows of a print keep to the page of its totals and closing lines.
constexpr long kTailRows = 4;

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

// A part's columns as its table prints them.
struct PartTable {
    std::vector<size_t> columns;  // ascending
    size_t width = 0;             // cells of a whole row, the row number's included
    bool full = false;            // the table spans the page's width
};

PartTable TableOf(const ColumnPlan& plan, const std::vector<size_t>& part, double contentWidth) {
    PartTable table;
    table.columns = part;
    std::sort(table.columns.begin(), table.columns.end());
    double ems = plan.Numbered() ? plan.numberEms : 0;
    for (size_t c : part) ems += plan.ems[c];
    table.full = ems * plan.points * kMmPerPoint >= 0.6 * contentWidth;
    table.width = table.columns.size() + (plan.Numbered() ? 1 : 0);
    return table;
}

// Lines a cell's text takes in a column of `columnEms` (its padding of 0.8 em included), broken
// where the browser breaks it.
int LinesIn(const KeptCell& cell, double columnEms) {
    return cell.pieces.empty() ? 1 : LinesAt(cell.pieces, std::max(columnEms - 0.8, 0.5));
}

// Lines a caption takes there, broken between its words.
int CaptionLines(const std::string& text, double columnEms) {
    std::vector<double> words;
    for (const std::string& word : CaptionWords(text)) words.push_back(TextEms(word));
    return LinesAt(words, std::max(columnEms - 0.8, 0.5));
}

int RowLines(const KeptRow& row, const ColumnPlan& plan, const PartTable& table) {
    int lines = 1;
    for (size_t c : table.columns)
        if (c < row.size() && !row[c].covered && row[c].colSpan == 1)
            lines = std::max(lines, LinesIn(row[c], plan.ems[c]));
    return lines;
}

// A caption wider than its column breaks between its words only (the captions keep their words
// whole): the places it may break marked.
KeptRow CaptionsIn(KeptRow kept, const TableRow& row, const ColumnPlan& plan) {
    for (size_t c = 0; c < kept.size() && c < row.size() && c < plan.ems.size(); ++c) {
        const std::string& text = row[c].text;
        if (kept[c].covered || kept[c].colSpan > 1 || TextEms(text) + 0.8 <= plan.ems[c]) continue;
        const std::string whole = ">" + HtmlEscape(text) + "</th>";
        if (!kept[c].html.ends_with(whole)) continue;
        std::string broken;
        for (const std::string& word : CaptionWords(text)) broken += (broken.empty() ? "" : "<wbr>") + HtmlEscape(word);
        kept[c].html.replace(kept[c].html.size() - whole.size(), whole.size(), ">" + broken + "</th>");
    }
    return kept;
}

// Lines the note takes across the paper within its margins, at the body's size.
int NoteLines(const std::string& note, const PageSetup& setup) {
    const double emsALine = (PaperSize(setup).first - setup.left - setup.right) / (kBodyPoints * kMmPerPoint);
    return std::max(1, static_cast<int>(std::ceil(TextEms(note) / emsALine)));
}

std::string SectionOpening(Section::Kind kind) {
    return std::string("</tbody>\n<tbody") +
           (kind == Section::Tail ? " class=\"tail\"" : kind == Section::Together ? " class=\"group\"" : "") + ">\n";
}

}  // namespace

struct HtmlPageBuilder::Impl {
    TablePage frame;
    ColumnNeeds needs;
    std::FILE* kept = nullptr;
    long rows = 0;
    size_t columns = 0;
    std::vector<int> released;    // per column, the rows still under a merge shown in every row
    std::vector<TableCell> repeated;  // per column, the cell each of them shows
    std::vector<long> groupRows;  // the rows of each group, in order
    std::vector<bool> filled;     // per column, whether a row prints a text in it
    std::vector<size_t> unprinted;  // columns empty in every row, left out

    // Marks the columns the row prints a text in (a cell spanning columns fills them all).
    void Fill(const TableRow& row) {
        filled.resize(std::max(filled.size(), row.size()), false);
        for (size_t c = 0; c < row.size(); ++c)
            if (!row[c].covered && row[c].text.find_first_not_of(" \t\r\n") != std::string::npos)
                for (size_t k = c; k < row.size() && k < c + static_cast<size_t>(std::max(row[c].colSpan, 1)); ++k)
                    filled[k] = true;
    }
    bool Filled(size_t column) const { return column < filled.size() && filled[column]; }
    ColumnPlan PlanShown(const ColumnChoice& choice, const PageSetup& setup, PageSetup& printedOn);

    ~Impl() {
        if (kept) std::fclose(kept);
    }
    void Put(const std::string& line) {
        if (std::fwrite(line.data(), 1, line.size(), kept) != line.size()) throw Error(75, "无法写入打印的临时文件");
    }
    // Calls `each` with every line kept, from the first, its line break taken off.
    template <typename Each>
    void EachLine(Each each);
    ColumnPlan PlanFor(const TablePage& page);
    std::string NoteOf(const ColumnPlan& plan) const;
    void WriteOpening(std::ostream& out, const ColumnPlan& plan);
    PageRoom RoomOf(const ColumnPlan& plan, const PartTable& table, size_t part) const;
    std::vector<bool> KeptGroupsOf(const ColumnPlan& plan, const PartTable& table, size_t part);
    void WriteCaptions(std::ostream& out, const ColumnPlan& plan, const PartTable& table) const;
    void WriteRows(std::ostream& out, const ColumnPlan& plan, const PartTable& table, const std::vector<bool>& keep);
    void WritePart(std::ostream& out, const ColumnPlan& plan, size_t part, const TablePage& page,
                   const std::string& closing);
};

template <typename Each>
void HtmlPageBuilder::Impl::EachLine(Each each) {
    std::rewind(kept);
    char* line = nullptr;
    size_t capacity = 0;
    ssize_t length;
    while ((length = ::getline(&line, &capacity, kept)) > 0) {
        std::string text(line, static_cast<size_t>(length));
        if (text.back() == '\n') text.pop_back();
        each(text);
    }
    std::free(line);
    if (std::ferror(kept)) throw Error(75, "无法读回打印的临时文件");
}

HtmlPageBuilder::HtmlPageBuilder(const TablePage& frame) : impl_(std::make_unique<Impl>()) {
    impl_->frame = frame;
    impl_->frame.body.clear();
    impl_->frame.setup = WithHeadBands(frame.setup);
    for (const TableRow& row : frame.head) {
        impl_->needs.Caption(row);
        impl_->columns = std::max(impl_->columns, row.size());
    }
    impl_->kept = std::tmpfile();
    if (!impl_->kept) throw Error(75, "无法建立打印的临时文件");
}

HtmlPageBuilder::~HtmlPageBuilder() = default;

void HtmlPageBuilder::Row(const TableRow& given) {
    // A cell merged down over more rows than a short group shows in every row it covers: a merge
    // as long as a page would keep its rows off the page, and a page's first rows show their value.
    TableRow row = given;
    std::vector<int>& released = impl_->released;
    std::vector<TableCell>& repeated = impl_->repeated;
    released.resize(std::max(released.size(), row.size()), 0);
    repeated.resize(released.size());
    for (size_t c = 0; c < row.size(); ++c) {
        TableCell& cell = row[c];
        if (cell.covered && released[c] > 0) {
            cell = repeated[c];
            --released[c];
        } else if (!cell.covered && cell.colSpan == 1 && cell.rowSpan > kMergedRows) {
            released[c] = cell.rowSpan - 1;
            cell.rowSpan = 1;
            repeated[c] = cell;
        }
    }
    impl_->needs.Value(row);
    impl_->Fill(row);
    impl_->columns = std::max(impl_->columns, row.size());
    impl_->Put(KeptLine(Kept("td", row)));
    ++impl_->rows;
    if (!impl_->groupRows.empty()) ++impl_->groupRows.back();
}

void HtmlPageBuilder::StartGroup() {
    impl_->Put("G\n");
    impl_->groupRows.push_back(0);
}

// The plan of the chosen columns on the paper set up, or on it turned: upright paper turns when
// that lets the bound columns share the first part at a larger size. `printedOn`: the paper taken.
ColumnPlan HtmlPageBuilder::Impl::PlanShown(const ColumnChoice& choice, const PageSetup& setup,
                                            PageSetup& printedOn) {
    auto planOn = [&](const PageSetup& paper) {
        return PlanColumns(needs, choice, rows, PaperSize(paper).first - paper.left - paper.right);
    };
    printedOn = setup;
    ColumnPlan plan = planOn(setup);
    if (!choice.bound.empty() && !setup.landscape && plan.parts.size() > 1 &&
        (!plan.boundHeld || plan.points < kPartPoints)) {
        PageSetup turned = setup;
        turned.landscape = true;
        ColumnPlan wide = planOn(turned);
        if (wide.boundHeld && (!plan.boundHeld || wide.points > plan.points)) {
            printedOn = turned;
            plan = std::move(wide);
            plan.turned = true;
        }
    }
    return plan;
}

// A column blank in every row is left out and named in the note: in a list wherever it would
// stand, in a form where its columns take parts (a part never holds only the keys and empty
// columns). A print without rows keeps its columns.
ColumnPlan HtmlPageBuilder::Impl::PlanFor(const TablePage& page) {
    for (const TableRow& row : page.foot) {
        needs.Value(row);
        Fill(row);
        columns = std::max(columns, row.size());
    }
    ColumnChoice choice;
    choice.shown = ShownColumns(frame, columns);
    choice.keys = frame.keys;
    choice.bound = frame.bound;
    choice.leads = frame.leads;
    choice.ownNumber = frame.numberColumn;
    for (size_t c = 0; c < frame.widths.size(); ++c) needs.Least(c, frame.widths[c]);
    const PageSetup setup = frame.setup;
    ColumnPlan plan = PlanShown(choice, setup, frame.setup);
    if (rows == 0 || (!frame.list && plan.parts.size() < 2)) return plan;
    std::vector<size_t> empty;
    for (size_t c : choice.shown)
        if (!Filled(c)) empty.push_back(c);
    if (empty.empty() || empty.size() == choice.shown.size()) return plan;
    std::erase_if(choice.shown, [&](size_t c) { return std::find(empty.begin(), empty.end(), c) != empty.end(); });
    unprinted = std::move(empty);
    return PlanShown(choice, setup, frame.setup);
}

// What it took to print the bound columns beside the keys, for the note over the first part.
static std::string BoundNote(const TablePage& page, const ColumnPlan& plan, const std::vector<size_t>& leftOut) {
    if (!plan.boundHeld) return {};
    std::string captions;
    for (size_t c : page.bound)
        if (std::find(leftOut.begin(), leftOut.end(), c) == leftOut.end())
            captions += (captions.empty() ? "“" : "、“") + CaptionOf(page, c) + "”";
    std::vector<std::string> steps;
    if (plan.boundStep >= 1) steps.push_back("数字列取最窄");
    if (plan.boundStep >= 2) steps.push_back("文字至多折为 " + std::to_string(plan.boundStep) + " 行");
    if (plan.turned) steps.push_back("纸张改为横向");
    if (plan.points < kPartPoints) steps.push_back("字号 " + Number(plan.points) + " pt");
    std::string taken;
    for (const std::string& step : steps) taken += (taken.empty() ? "" : "，") + step;
    return captions + "印在第 1 部分" + (taken.empty() ? "" : "（" + taken + "）") + "。";
}

// The note over the first part's lines: what the parts repeat and what the first holds, and the
// columns left out; empty when there is nothing to say.
std::string HtmlPageBuilder::Impl::NoteOf(const ColumnPlan& plan) const {
    std::string empty;
    for (size_t c : unprinted) empty += "“" + CaptionOf(frame, c) + "”";
    if (!empty.empty()) empty += "各行皆空，不打印。";
    const size_t parts = plan.parts.size();
    if (parts < 2) return empty;
    std::string keys;
    for (size_t k : plan.keys)
        if (!frame.numberColumn || k != plan.parts.front().front()) keys += "“" + CaptionOf(frame, k) + "”";
    return "列多于一页之宽：分 " + std::to_string(parts) + " 部分打印，每部分重复行号" +
           (keys.empty() ? "" : "和" + keys) + "。" + BoundNote(frame, plan, unprinted) + empty;
}

// The document's head, then what prints above the first part's lines: the title, the items and
// the note.
void HtmlPageBuilder::Impl::WriteOpening(std::ostream& out, const ColumnPlan& plan) {
    out << DocumentHead(frame, plan.parts.size());
    // The title and items print on the first page of the first part: a part is a named page.
    if (plan.parts.size() > 1) out << "<div class=\"part part1\">\n";
    if (!frame.title.empty()) out << "<h1>" << HtmlEscape(frame.title) << "</h1>\n";
    out << ItemsHtml(frame.items, "head");
    const std::string note = NoteOf(plan);
    if (!note.empty()) out << "<p class=\"note\">" << HtmlEscape(note) << "</p>\n";
}

// The room for rows on the part's pages: the paper within its margins under the caption rows, on
// its first page under what prints above the lines.
PageRoom HtmlPageBuilder::Impl::RoomOf(const ColumnPlan& plan, const PartTable& table, size_t part) const {
    const PageSetup& setup = frame.setup;
    double captions = 0;
    for (const TableRow& row : frame.head) {
        int lines = 1;
        for (size_t c : table.columns)
            if (c < row.size() && !row[c].covered && row[c].colSpan == 1)
                lines = std::max(lines, CaptionLines(row[c].text, plan.ems[c]));
        captions += RowMm(plan.points, lines);
    }
    PageRoom room;
    room.page = PaperSize(setup).second - setup.top - setup.bottom - captions;
    double above = 0;  // the part's name prints in the running head
    if (part == 0) {
        if (!frame.title.empty()) above += TextLineMm(16) + 3;
        if (!frame.items.empty()) above += static_cast<double>((frame.items.size() + 2) / 3) * (TextLineMm(kBodyPoints) + 1.2) + 2;
        const std::string note = NoteOf(plan);
        if (!note.empty()) above += NoteLines(note, setup) * TextLineMm(kBodyPoints) + 2;
    }
    room.first = room.page - above;
    return room;
}

std::vector<bool> HtmlPageBuilder::Impl::KeptGroupsOf(const ColumnPlan& plan, const PartTable& table, size_t part) {
    PartRows measured;
    EachLine([&](const std::string& text) {
        if (text[0] == 'G') measured.groupStarts.push_back(measured.heights.size());
        else measured.heights.push_back(RowMm(plan.points, RowLines(ParseKept(text), plan, table)));
    });
    return KeptGroups(measured, RoomOf(plan, table, part));
}

void HtmlPageBuilder::Impl::WriteCaptions(std::ostream& out, const ColumnPlan& plan, const PartTable& table) const {
    out << "<table class=\"lines\" style=\"font-size:" << Number(plan.points) << "pt;width:"
        << (table.full ? "100%" : "auto") << "\">\n<colgroup>";
    if (plan.Numbered()) out << "<col style=\"width:" << Number(plan.numberEms) << "em\">";
    for (size_t c : table.columns) out << "<col style=\"width:" << Number(plan.ems[c]) << "em\">";
    out << "</colgroup>\n<thead>";
    for (size_t r = 0; r < frame.head.size(); ++r) {
        std::string lead;
        if (plan.Numbered() && r == 0)
            lead = frame.head.size() > 1 ? "<th rowspan=\"" + std::to_string(frame.head.size()) + "\">行</th>"
                                         : "<th>行</th>";
        out << PartRow(CaptionsIn(Kept("th", frame.head[r]), frame.head[r], plan), table.columns, lead);
    }
    out << "</thead>\n<tbody>\n";
}

// The body rows in their sections. A group kept prints on one page; one that is not fills the page
// and breaks, its closing row staying with the row above it; the last rows keep with the totals
// and the closing lines so that no part ends on a page of one row.
void HtmlPageBuilder::Impl::WriteRows(std::ostream& out, const ColumnPlan& plan, const PartTable& table,
                                      const std::vector<bool>& keep) {
    long grouped = 0;
    for (long n : groupRows) grouped += n;
    const std::vector<Section> sections = Sections(rows - grouped, groupRows, keep, kTailRows);
    MergesInSections merges(sections, rows);
    long index = 0, number = 0;
    size_t next = 1;  // the first section opens with the table's body
    // A group's closing row (the one a group's start follows) is its subtotal: it takes no number.
    auto write = [&](const std::string& text, bool closes) {
        ++index;
        if (next < sections.size() && sections[next].from == index) out << SectionOpening(sections[next++].kind);
        KeptRow row = ParseKept(text);
        merges.Clip(row, index);
        std::string lead;
        if (plan.Numbered())
            lead = closes ? "<td></td>" : "<td class=\"number\">" + std::to_string(++number) + "</td>";
        out << PartRow(row, table.columns, lead);
    };
    std::string held;  // the row read last, written once the next line says whether it closes a group
    EachLine([&](const std::string& text) {
        if (!held.empty()) write(held, text[0] == 'G');
        held = text[0] == 'G' ? std::string() : text;
    });
    if (!held.empty()) write(held, false);
    // No rows: the totals and closing lines still keep together.
    if (next < sections.size()) out << SectionOpening(Section::Tail);
}

void HtmlPageBuilder::Impl::WritePart(std::ostream& out, const ColumnPlan& plan, size_t part, const TablePage& page,
                                      const std::string& closing) {
    const size_t parts = plan.parts.size();
    const PageSetup& setup = frame.setup;
    const PartTable table = TableOf(plan, plan.parts[part], PaperSize(setup).first - setup.left - setup.right);
    if (parts > 1) {
        if (part > 0) out << "<div class=\"part part" << part + 1 << "\">\n";
        out << "<p class=\"part\">"
            << HtmlEscape((part > 0 ? frame.title + "（续）" : std::string()) + "第 " + std::to_string(part + 1) +
                          " 部分，共 " + std::to_string(parts) + " 部分")
            << "</p>\n";
    }
    WriteCaptions(out, plan, table);
    WriteRows(out, plan, table, KeptGroupsOf(plan, table, part));
    for (const TableRow& row : page.foot)
        out << PartRow(Kept("td", row), table.columns, plan.Numbered() ? "<td></td>" : "", "total");
    if (part + 1 == parts && !closing.empty())
        out << "<tr><td class=\"tail\" colspan=\"" << table.width << "\">\n" << closing << "</td></tr>\n";
    out << "</tbody>\n</table>\n" << (parts > 1 ? "</div>\n" : "");
}

void HtmlPageBuilder::Finish(const TablePage& page, std::ostream& out) {
    Impl& d = *impl_;
    const ColumnPlan plan = d.PlanFor(page);
    d.WriteOpening(out, plan);
    // What closes the print, under the last part's rows: its items and notes, on the page of its
    // last rows.
    std::string closing = ItemsHtml(page.footItems, "foot");
    for (const std::string& t : page.notes) closing += "<p class=\"note\">" + HtmlEscape(t) + "</p>\n";
    for (size_t p = 0; p < plan.parts.size(); ++p) d.WritePart(out, plan, p, page, closing);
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

