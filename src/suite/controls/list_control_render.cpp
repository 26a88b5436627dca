// The list as a table page, as HTML and workbook files, and as text for the console.
#include <algorithm>
#include <optional>

#include "suite/base/decimal.h"

#include "suite/base/number_format.h"
#include "suite/base/session.h"
#include "suite/base/text_table.h"
#include "suite/console/interaction.h"
#include "suite/controls/list_control.h"
#include "suite/files/html_table.h"
#include "suite/files/table_writer.h"
#include "suite/files/xlsx_table.h"

namespace suite {

namespace {

// Merged cells written out one by one, each with the value it shows.
void Unmerge(std::vector<TableRow>& rows) {
    for (TableRow& row : rows)
        for (TableCell& cell : row) {
            // Flag and spans go together: a span left standing would still claim neighbouring
            // cells that now stand on their own.
            cell.covered = false;
            cell.colSpan = cell.rowSpan = 1;
        }
}

// A group's closing row gets the sums of the figures above it in its summed columns: the figures
// as printed, each rounded to its decimals. Paper and workbook take the closing row alike, its mark
// and its other figures as the list shows them, so that every figure of it is the same on both.
class GroupSums {
public:
    // Positions count within the printed columns, not the list's: with columns 0, 2 and 5 printed,
    // summed column 5 is kept as position 2. A key whose column is unknown or not printed is
    // dropped.
    GroupSums(const ListControl& list, const std::vector<int>& printed) {
        for (const std::string& key : list.GroupSumColumns) {
            const int col = list.ColIndex(key);
            const auto at = std::find(printed.begin(), printed.end(), col);
            if (col >= 0 && at != printed.end()) positions_.push_back(static_cast<size_t>(at - printed.begin()));
        }
        sums_.resize(positions_.size());
    }

    // Rows must come in page order, each once: a row inside a group adds to the running sums, a
    // closing row shows them and starts them over. Where no row closes, figures are still rounded
    // in place but no sum is written.
    void Take(TableRow& row, bool closes) {
        for (size_t i = 0; i < positions_.size(); ++i) {
            if (positions_[i] >= row.size()) continue;
            TableCell& cell = row[positions_[i]];
            if (!closes) {
                // Rounded before adding, so that the sum agrees with the figures on the page:
                // 1.004 twice at two decimals gives 1.00 + 1.00 = 2.00, where the raw figures
                // would give 2.01.
                const std::string shown = FixedDigits(cell.value.empty() ? cell.text : cell.value, cell.digits);
                // A cell that does not parse as a number adds nothing and keeps its value.
                if (std::optional<Decimal> v = Decimal::Parse(shown)) {
                    sums_[i] += *v;
                    cell.value = shown;
                }
                continue;
            }
            // An empty closing cell stays empty when its sum is zero; one that has text is
            // replaced even by a zero sum.
            if (!cell.text.empty() || !sums_[i].IsZero()) {
                TableCell sum = NumberCell(sums_[i].ToString(), cell.digits);
                // The cell is replaced whole, so its look is carried over to the new one first.
                sum.bold = cell.bold, sum.backColor = cell.backColor, sum.foreColor = cell.foreColor;
                sum.fontSize = cell.fontSize, sum.align = cell.align;
                cell = sum;
            }
            // Without this the next closing row would include this group's figures too.
            sums_[i] = Decimal();
        }
    }

private:
    std::vector<size_t> positions_;
    std::vector<Decimal> sums_;
};

}  // namespace

std::vector<int> ListControl::PrintedColumns() const {
    std::vector<int> cols;
    int mark = MarkColumn();
    for (int c : ShownColumns())
        if (c != mark) cols.push_back(c);
    return cols;
}

TablePage ListControl::ToPage() const {
    std::vector<int> rows;
    // Row 0 holds the captions and goes in even when hidden.
    for (int r = 0; r < RowCount(); ++r)
        if (r == 0 || !body_.RowHidden(r)) rows.push_back(r);
    const std::vector<int> cols = PrintedColumns();
    TablePage page = body_.PageOf(rows, cols);
    page.title = ListTitle.empty() ? "列表" : ListTitle;
    page.setup.landscape = true;  // lists run wide
    page.list = true;
    // Page columns are the printed ones in their order.
    auto positions = [&](const std::vector<std::string>& keys) {
        // Keys become places on the page: with columns 1, 4 and 6 printed, the key of column 6
        // gives 2. The result follows the page's order, not that of the keys, and keys not printed
        // are left out.
        std::vector<size_t> at;
        for (size_t i = 0; i < cols.size(); ++i)
            for (const std::string& key : keys)
                if (cols[i] == ColIndex(key)) at.push_back(i);
        return at;
    };
    // The first printed column is a key whatever PrintKeys says, so the loop below passes over
    // place 0 to avoid entering it twice.
    if (!cols.empty()) page.keys.push_back(0);
    for (size_t k : positions(PrintKeys))
        if (k != 0) page.keys.push_back(k);
    page.leads = positions(PrintLeads);
    page.bound = positions(PrintBound);
    page.names = positions(PrintNames);
    return page;
}

// The kind names the file and picks the writer: "export" gives a workbook, the others HTML. With
// AllRows set, the rows are streamed from the query and the page's own body is not written;
// otherwise the body goes out with its group sums.
void ListControl::Render(const std::string& kind) {
    bool workbook = kind == "export";
    std::filesystem::path path =
        NewOutputPath(site_.outputFolder, FileStem + "-" + kind, "", workbook ? ".xlsx" : ".html");
    TablePage page = ToPage();
    page.items = PrintItems;
    if (workbook) Unmerge(page.body);
    std::unique_ptr<TableWriter> writer =
        workbook ? OpenWorkbookWriter(page, path, "列表") : OpenHtmlWriter(page, path);
    long count = 0, groups = 0;
    if (AllRows) {
        const std::vector<int> cols = PrintedColumns();
        AllRows([&](const SqlRow& values) {
            TableRow row;
            // The same index serves the list and the query's row, so the query must give its
            // values in the list's column order. A null, or a column past the end of the row,
            // becomes empty text.
            for (int c : cols)
                row.push_back(body_.ColumnCell(c, c < values.Size() && values.Kind(c) != FieldValue::Kind::Null
                                                      ? std::string(values.Text(c))
                                                      : std::string()));
            writer->Row(row);
            // The total is named only when it is exact, as a bounded count could be smaller than
            // the rows already written.
            if (++count % kProgressRows == 0 && site_.ui)
                site_.ui->Notice("已写入 " + std::to_string(count) +
                                 (TotalCount > 0 && TotalCountExact ? "/" + std::to_string(TotalCount) : "") + " 条");
        });
    } else {
        GroupSums sums(*this, PrintedColumns());
        if (!GroupEndMark.empty()) writer->StartGroup();
        for (TableRow& row : page.body) {
            // The mark is tested for emptiness first because every text ends with an empty string,
            // which would make each row close a group. The test comes before the sums are taken,
            // as those may replace the text it looks at.
            const bool ends = !GroupEndMark.empty() && std::any_of(row.begin(), row.end(), [&](const TableCell& cell) {
                return cell.text.ends_with(GroupEndMark);
            });
            sums.Take(row, ends);
            writer->Row(row);
            if (ends) {
                ++groups;
                writer->StartGroup();
            }
        }
        // Closing rows are not records: 12 body rows of which 2 close groups count as 10.
        count = static_cast<long>(page.body.size()) - groups;
    }
    // The count is known only after the rows are written, so it reaches the file through the page
    // handed to Finish and must be added before that call.
    page.notes.insert(page.notes.begin(), "共 " + std::to_string(count) + " 条" +
                                              (groups > 0 ? ", 小计 " + std::to_string(groups) + " 行" : ""));
    writer->Finish(page);
    printed_.push_back({kind, path.string()});
    if (site_.ui) site_.ui->Notice(WrittenNotice(path));
    const char* member = kind == "print" ? "PrintList" : kind == "preview" ? "PreviewList" : "ExportList";
    if (site_.log) site_.log->Append("ListControl", member, {ListTitle, std::to_string(count) + " rows"}, "0");
}

void ListControl::PrintList() { Render("print"); }
void ListControl::PreviewList() { Render("preview"); }
void ListControl::ExportList() { Render("export"); }

std::string ListControl::TitleLine() const {
    std::string out = ListTitle;
    // A total of 1000 reads "共1000条" when exact and "共1,000+条" when it is only a lower bound; zero
    // shows no count.
    if (TotalCount > 0)
        out += (out.empty() ? "" : "  ") + std::string("共") +
               (TotalCountExact ? std::to_string(TotalCount) : ApplyNumberFormat(std::to_string(TotalCount), "#,##0") + "+") +
               "条";
    return out;
}

std::string ListControl::Draw() const {
    std::string out = TitleLine();
    if (!out.empty()) out += "\n";
    int mark = MarkColumn();
    std::vector<int> cols = PrintedColumns();
    std::vector<std::vector<std::string>> table;
    std::vector<std::string> captions{"行"};
    if (mark >= 0) captions.push_back("选择");
    // Without even a caption row, the column keys stand in as headings.
    for (int c : cols) captions.push_back(RowCount() > 0 ? CellText(0, c) : ColKey(c));
    table.push_back(std::move(captions));
    for (int r = 1; r < RowCount(); ++r) {
        if (body_.RowHidden(r)) continue;
        // The number is the list's own row index, so hidden rows leave gaps in the numbering.
        std::vector<std::string> cells{(r == current_ ? ">" : "") + std::to_string(r)};
        if (mark >= 0) cells.push_back(IsMarked(r) ? kMarked : "");
        for (int c : cols) cells.push_back(ShownText(r, c));
        table.push_back(std::move(cells));
    }
    return out + DrawTextTable(table);
}

}  // namespace suite
