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

TablePage MakePage(const VoucherControl& control, VoucherControl::Impl& impl,
                   const std::vector<TemplateItem>& templateRows, const Recordset& fixedRows) {
    TablePage page;
    page.title = "单据";
    std::optional<std::string> settings;
    for (const auto& row : fixedRows.Rows()) {
        std::string name = FixedField(fixedRows, row, "cname"), text = FixedField(fixedRows, row, "ctext");
        if (SameText(name, "title")) {
            if (!text.empty()) page.title = text;
        } else if (SameText(name, "settings")) {
            settings = text;
        } else if (IsPageSetting(name)) {
            ApplyPageSetting(page.setup, name, text);  // a value it does not know leaves the default
        } else if (!text.empty()) {
            page.notes.push_back(text);
        }
    }
    if (settings) ApplyPrintSettings(page.setup, *settings);  // a person's settings come last

    pugi::xml_node head = impl.HeadRow();
    page.items = Items(Chosen(control, templateRows, 0, impl.Items(0)), head);
    page.footItems = Items(Chosen(control, templateRows, 2, {}), head);

    std::vector<Column> columns = Chosen(control, templateRows, 1, impl.Items(1));
    TableRow captions{TableCell("行号")};
    for (const Column& c : columns) captions.emplace_back(c.item.caption);
    page.head.push_back(std::move(captions));
    // A total is the sum of the lines as printed; the workbook keeps the sum of the stored values.
    std::vector<Decimal> sums(columns.size()), shownSums(columns.size());
    std::vector<pugi::xml_node> lines = impl.Lines();
    for (size_t n = 0; n < lines.size(); ++n) {
        TableRow row;
        TableCell number(std::to_string(n + 1));
        number.number = true;
        row.push_back(std::move(number));
        for (size_t i = 0; i < columns.size(); ++i) {
            std::string text = ValueOf(lines[n], columns[i].item.key);
            if (columns[i].total)
                if (std::optional<Decimal> v = Decimal::Parse(text)) {
                    sums[i] += *v;
                    shownSums[i] += *Decimal::Parse(FixedDigits(text, columns[i].digits));
                }
            row.push_back(PrintedCell(text, columns[i].dataType, columns[i].digits));
        }
        page.body.push_back(std::move(row));
    }
    bool totals = std::any_of(columns.begin(), columns.end(), [](const Column& c) { return c.total; });
    if (totals && !lines.empty()) {
        TableRow total{TableCell("合计")};
        for (size_t i = 0; i < columns.size(); ++i) {
            if (!columns[i].total) {
                total.emplace_back();
                continue;
            }
            TableCell sum = PrintedCell(shownSums[i].ToString(), 'N', columns[i].digits);
            sum.value = sums[i].ToString();
            total.push_back(std::move(sum));
        }
        page.foot.push_back(std::move(total));
    }
    return page;
}

int Render(VoucherControl& control, VoucherControl::Impl& impl, const std::string& kind,
           const std::vector<TemplateItem>& templateRows, const Recordset& fixedRows, const std::string& folder,
           std::vector<PrintOutcome>& printed) {
    pugi::xml_node head = impl.HeadRow();
    TablePage page = MakePage(control, impl, templateRows, fixedRows);
    std::string code = head ? VoucherControl::Impl::Value(head, "ccode") : std::string();
    page.runningHead = code.empty() ? page.title : page.title + "  " + code;
    bool workbook = kind == "export";
    std::filesystem::path path = NewOutputPath(folder, "voucher-" + kind, code, workbook ? ".xlsx" : ".html");
    if (workbook)
        WriteWorkbook(page, path.string(), "单据");
    else
        WriteTextFile(path, RenderHtmlPage(page));
    printed.push_back({kind, path.string()});
    impl.Record(kind == "print" ? "DoPrint" : kind == "preview" ? "DoPreview" : "DoExport",
                {std::to_string(templateRows.size()) + " items", std::to_string(fixedRows.RecordCount()) + " rows"},
                "0");
    return 0;
}

}  // namespace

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
