// Print and preview render the shown voucher as the paper form of the print template: the title,
// the header items in rows of three, the lines with the template's columns and a total row, the
// items printed under the lines. Export writes the same page as an .xlsx workbook. Both go into
// the output folder; a person opens and prints them from there.
#include <algorithm>
#include <filesystem>
#include <optional>

#include "suite/base/decimal.h"
#include "suite/base/display_text.h"
#include "suite/files/html_table.h"
#include "suite/files/output_file.h"
#include "suite/base/number_format.h"
#include "suite/controls/voucher_control.h"
#include "suite/controls/voucher_control_impl.h"
#include "suite/controls/voucher_setup.h"
#include "suite/files/xlsx_table.h"

namespace suite {
namespace {

std::string FixedField(const Recordset& rows, const std::vector<FieldValue>& row, const char* name) {
    int i = rows.FieldIndex(name);
    return i < 0 || i >= static_cast<int>(row.size()) ? std::string() : row[static_cast<size_t>(i)].Text();
}

// A date or date-time text as documents carry it: "YYYY-MM-DD", optionally with a time.
bool IsDateText(const std::string& text) {
    return StartsWithIsoDate(text) && (text.size() == 10 || text.size() >= 19);
}

// A stored value as the printed form shows it: dates without their time, yes/no in words,
// numbers with the control's decimals for the item.
TableCell PrintedCell(const std::string& text, char dataType, int digits) {
    TableCell cell(text);
    if (dataType == 'D' || (dataType == 'T' && digits < 0 && IsDateText(text))) {
        cell.date = IsDateText(text);
        cell.text = dataType == 'D' ? DisplayDateText(text, true) : DisplayDateText(text);
    } else if (dataType == 'B') {
        if (text == "1" || text == "True" || text == "true") cell.text = "是";
        if (text == "0" || text == "False" || text == "false") cell.text = "否";
    } else if (dataType == 'N' || digits >= 0) {
        cell = NumberCell(text, digits);
    }
    return cell;
}

struct Column {
    ShownItem item;
    char dataType = 'T';
    int digits = -1;
    bool total = false;
    bool required = false;
};

// The visible template items of a section in template order; without template rows the items
// the control shows (header and lines only).
std::vector<Column> Chosen(const VoucherControl& control, const std::vector<TemplateItem>& templateRows, int section,
                           const std::vector<ShownItem>& own) {
    std::vector<const TemplateItem*> chosen;
    for (const TemplateItem& t : templateRows)
        if (t.section == section && t.visible) chosen.push_back(&t);
    std::stable_sort(chosen.begin(), chosen.end(),
                     [](const TemplateItem* a, const TemplateItem* b) { return a->order < b->order; });
    int decimalsSection = section == 1 ? 1 : 0;
    std::vector<Column> columns;
    for (const TemplateItem* t : chosen)
        columns.push_back({{t->key, t->caption.empty() ? t->key : t->caption, t},
                           t->dataType,
                           control.Decimals(decimalsSection, t->key),
                           t->total,
                           t->required});
    if (templateRows.empty() && section != 2)
        for (const ShownItem& s : own)
            if (!s.item || s.item->visible)
                columns.push_back({s, s.item ? s.item->dataType : 'T', control.Decimals(section, s.key), false,
                                   s.item && s.item->required});
    return columns;
}

// The figure a printed number cell shows, thousands separators left out.
Decimal PrintedFigure(const TableCell& cell) {
    std::string plain;
    for (char c : cell.text)
        if (c != ',') plain += c;
    return Decimal::Parse(plain).value_or(Decimal());
}

std::string ValueOf(const pugi::xml_node& row, const std::string& key) {
    return row ? VoucherControl::Impl::Value(row, key) : std::string();
}

// Header or footer items; an empty optional item is left out.
std::vector<PageItem> Items(const std::vector<Column>& columns, const pugi::xml_node& headRow) {
    std::vector<PageItem> items;
    for (const Column& c : columns) {
        std::string text = ValueOf(headRow, c.item.key);
        if (text.empty() && !c.required) continue;
        items.push_back({c.item.caption, PrintedCell(text, c.dataType, c.digits)});
    }
    return items;
}

// The item of a line's unit for a quantity item; null for any other item.
const char* UnitOf(const std::string& key) {
    static const std::pair<const char*, const char*> kUnits[] = {
        {"iquantity", "cinvm_unit"}, {"pfiquantity", "cinvm_unit"}, {"inum", "cinva_unit"}};
    for (const auto& [quantity, unit] : kUnits)
        if (SameText(key, quantity)) return unit;
    return nullptr;
}

// The columns (from 1, after the line number) that stay with the code on paper too wide for the
// lines: the totalled figures and the dates, a quantity with its unit before it.
std::vector<size_t> Leads(const std::vector<Column>& columns) {
    auto find = [&](const char* key) {
        for (size_t i = 0; i < columns.size(); ++i)
            if (SameText(columns[i].item.key, key)) return i + 1;
        return size_t{0};
    };
    std::vector<size_t> leads;
    for (size_t i = 0; i < columns.size(); ++i) {
        if (!columns[i].total && columns[i].dataType != 'D') continue;
        if (const char* unit = UnitOf(columns[i].item.key); unit && find(unit) > 0) leads.push_back(find(unit));
        leads.push_back(i + 1);
    }
    return leads;
}

// Per column, whether its total means something: a quantity's only where every line has the same
// unit (tons and metres add up to no figure); any other's always.
std::vector<bool> Totalled(const std::vector<Column>& columns, const std::vector<pugi::xml_node>& lines) {
    std::vector<bool> totalled;
    for (const Column& c : columns) {
        bool shared = c.total;
        const char* unit = UnitOf(c.item.key);
        for (size_t n = 1; shared && unit && n < lines.size(); ++n)
            shared = ValueOf(lines[n], unit) == ValueOf(lines[0], unit);
        totalled.push_back(shared);
    }
    return totalled;
}

// `unread`: the stored settings the page could not take, named for the person.
TablePage MakePage(const VoucherControl& control, VoucherControl::Impl& impl,
                   const std::vector<TemplateItem>& templateRows, const Recordset& fixedRows,
                   std::vector<std::string>& unread) {
    TablePage page;
    page.title = "单据";
    for (const auto& row : fixedRows.Rows()) {
        std::string name = FixedField(fixedRows, row, "cname"), text = FixedField(fixedRows, row, "ctext");
        if (SameText(name, "title")) {
            if (!text.empty()) page.title = text;
        } else if (!SameText(name, "settings") && !IsPageSetting(name) && !text.empty()) {
            page.notes.push_back(text);
        }
    }
    page.setup = VoucherPageSetup(fixedRows, unread);

    pugi::xml_node head = impl.HeadRow();
    page.items = Items(Chosen(control, templateRows, 0, impl.Items(0)), head);
    page.footItems = Items(Chosen(control, templateRows, 2, {}), head);

    std::vector<Column> columns = Chosen(control, templateRows, 1, impl.Items(1));
    TableRow captions{TableCell("行号")};
    for (const Column& c : columns) captions.emplace_back(c.item.caption);
    page.head.push_back(std::move(captions));
    // On paper too wide for the lines, the line number and the first item (the code) lead every
    // part, and the totalled figures and dates stay in the first.
    page.numberColumn = true;
    if (!columns.empty()) page.keys.push_back(1);
    page.leads = Leads(columns);
    // A total is the sum of the lines as printed, each rounded to its shown decimals; the workbook
    // keeps these figures too, so that its total and a sum a person takes there are the paper's.
    std::vector<Decimal> sums(columns.size());
    std::vector<pugi::xml_node> lines = impl.Lines();
    for (size_t n = 0; n < lines.size(); ++n) {
        TableRow row;
        TableCell number(std::to_string(n + 1));
        number.number = true;
        row.push_back(std::move(number));
        for (size_t i = 0; i < columns.size(); ++i) {
            std::string text = ValueOf(lines[n], columns[i].item.key);
            TableCell cell = PrintedCell(text, columns[i].dataType, columns[i].digits);
            if (columns[i].total && Decimal::Parse(text)) {
                const Decimal shown = PrintedFigure(cell);
                sums[i] += shown;
                cell.value = shown.ToString();
            }
            row.push_back(std::move(cell));
        }
        page.body.push_back(std::move(row));
    }
    bool totals = std::any_of(columns.begin(), columns.end(), [](const Column& c) { return c.total; });
    if (totals && !lines.empty()) {
        const std::vector<bool> totalled = Totalled(columns, lines);
        TableRow total{TableCell("合计")};
        for (size_t i = 0; i < columns.size(); ++i) {
            if (!totalled[i]) {
                total.emplace_back();
                continue;
            }
            total.push_back(PrintedCell(sums[i].ToString(), 'N', columns[i].digits));
        }
        page.foot.push_back(std::move(total));
    }
    return page;
}

int Render(VoucherControl& control, VoucherControl::Impl& impl, const std::string& kind,
           const std::vector<TemplateItem>& templateRows, const Recordset& fixedRows, const std::string& folder,
           std::vector<PrintOutcome>& printed) {
    pugi::xml_node head = impl.HeadRow();
    std::vector<std::string> unread;
    TablePage page = MakePage(control, impl, templateRows, fixedRows, unread);
    std::string widened = WidenToPrintableMargins(page.setup);
    std::string code = head ? VoucherControl::Impl::Value(head, "ccode") : std::string();
    page.runningHead = code.empty() ? page.title : page.title + "  " + code;
    bool workbook = kind == "export";
    std::filesystem::path path =
        NewOutputPath(folder, control.OutputStem + "-" + kind, code, workbook ? ".xlsx" : ".html");
    if (workbook)
        WriteWorkbook(page, path.string(), "单据");
    else
        WriteTextFile(path, RenderHtmlPage(page));
    std::string unreadText;
    for (const std::string& u : unread) unreadText += (unreadText.empty() ? "" : ", ") + u;
    printed.push_back({kind, path.string(),
                       unread.empty() ? "" : "打印设置无法识别, 未采用: " + unreadText, widened});
    impl.Record(kind == "print" ? "DoPrint" : kind == "preview" ? "DoPreview" : "DoExport",
                {std::to_string(templateRows.size()) + " items", std::to_string(fixedRows.RecordCount()) + " rows"},
                "0");
    return 0;
}

}  // namespace

PageSetup VoucherPageSetup(const Recordset& fixedRows, std::vector<std::string>& unread) {
    PageSetup setup;
    std::optional<std::string> settings;
    for (const auto& row : fixedRows.Rows()) {
        std::string name = FixedField(fixedRows, row, "cname"), text = FixedField(fixedRows, row, "ctext");
        if (SameText(name, "settings"))
            settings = text;
        else if (IsPageSetting(name) && !ApplyPageSetting(setup, name, text))
            unread.push_back(name + "=\"" + text + "\"");
    }
    if (settings)  // a person's settings come last
        for (std::string& u : ApplyPrintSettings(setup, *settings)) unread.push_back(std::move(u));
    return setup;
}

int VoucherControl::DoPrint(const std::vector<TemplateItem>& templateRows, const Recordset& fixedRows, bool) {
    return Render(*this, *impl_, "print", templateRows, fixedRows, outputFolder_, printed_);
}

int VoucherControl::DoPreview(const std::vector<TemplateItem>& templateRows, const Recordset& fixedRows, bool) {
    return Render(*this, *impl_, "preview", templateRows, fixedRows, outputFolder_, printed_);
}

int VoucherControl::DoExport(const std::vector<TemplateItem>& templateRows, const Recordset& fixedRows) {
    return Render(*this, *impl_, "export", templateRows, fixedRows, outputFolder_, printed_);
}

}  // namespace suite
