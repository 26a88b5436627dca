// The list as a table page, as HTML and workbook files, and as text for the console.
#include "html_table.h"
#include "interaction.h"
#include "list_control.h"
#include "session.h"
#include "text_table.h"
#include "xlsx_table.h"

namespace suite {

// The mark column is left out because it serves choosing rows on screen. Row 0 holds the captions
// and is kept even if hidden; other hidden rows do not reach the page.
TablePage ListControl::ToPage() const {
    std::vector<int> rows, cols;
    int mark = MarkColumn();
    for (int c : ShownColumns())
        if (c != mark) cols.push_back(c);
    for (int r = 0; r < RowCount(); ++r)
        if (r == 0 || !body_.RowHidden(r)) rows.push_back(r);
    TablePage page = body_.PageOf(rows, cols);
    page.title = ListTitle.empty() ? "列表" : ListTitle;
    page.setup.landscape = true;  // lists run wide
    return page;
}

void ListControl::Render(const std::string& kind) {
    bool workbook = kind == "export";
    // Taken first, so a missing output folder throws before the page is built. A preview gets a
    // name such as "list-preview-0003.html".
    std::filesystem::path path = NewOutputPath(site_.outputFolder, "list-" + kind, "", workbook ? ".xlsx" : ".html");
    TablePage page = ToPage();
    if (workbook)
        WriteWorkbook(page, path.string(), "列表");
    else
        WriteTextFile(path, RenderHtmlPage(page));
    // Reached only when writing did not throw, so a failed file leaves no entry, notice or log
    // line.
    printed_.push_back({kind, path.string()});
    if (site_.ui) site_.ui->Notice(WrittenNotice(path));
    const char* member = kind == "print" ? "PrintList" : kind == "preview" ? "PreviewList" : "ExportList";
    if (site_.log) site_.log->Append("ListControl", member, {ListTitle, std::to_string(page.body.size()) + " rows"}, "0");
}

void ListControl::PrintList() { Render("print"); }
void ListControl::PreviewList() { Render("preview"); }
void ListControl::ExportList() { Render("export"); }

std::string ListControl::Draw() const {
    std::string out = ListTitle;
    if (TotalCount > 0) out += (out.empty() ? "" : "  ") + std::string("共") + std::to_string(TotalCount) + "条";
    if (!out.empty()) out += "\n";
    int mark = MarkColumn();
    std::vector<int> cols;
    for (int c : ShownColumns())
        if (c != mark) cols.push_back(c);
    std::vector<std::vector<std::string>> table;
    std::vector<std::string> captions{"行"};
    if (mark >= 0) captions.push_back("选择");
    // A list without even a caption row shows its column keys instead.
    for (int c : cols) captions.push_back(RowCount() > 0 ? CellText(0, c) : ColKey(c));
    table.push_back(std::move(captions));
    for (int r = 1; r < RowCount(); ++r) {
        if (body_.RowHidden(r)) continue;
        // Rows keep their real numbers, so hidden ones leave gaps: with row 2 hidden and row 3
        // current, the column reads "1", ">3".
        std::vector<std::string> cells{(r == current_ ? ">" : "") + std::to_string(r)};
        if (mark >= 0) cells.push_back(IsMarked(r) ? kMarked : "");
        for (int c : cols) cells.push_back(ShownText(r, c));
        table.push_back(std::move(cells));
    }
    return out + DrawTextTable(table);
}

}  // namespace suite
