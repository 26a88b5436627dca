// Print and preview render the shown voucher as a self-contained HTML page, export as an .xlsx
// workbook, into the output folder; a person opens and prints them from there.
#include <algorithm>
#include <filesystem>

#include "html_table.h"
#include "number_format.h"
#include "voucher_control.h"
#include "voucher_control_impl.h"
#include "xlsx_table.h"

namespace suite {
namespace {

// What a rendering shows: the header items, then the lines, each already formatted.
struct Layout {
    std::string title;
    std::vector<std::string> fixedTexts;
    std::vector<std::pair<std::string, std::string>> header;  // caption, text
    std::vector<std::string> captions;                        // line columns
    // Runs parallel to captions and to the cells of each line; MakePage looks it up by cell
    // position.
    std::vector<int> digits;                                  // per line column, -1: text
    std::vector<std::vector<std::string>> lines;              // unformatted cells
};

// A missing column and a row too short for it both give an empty text, so callers need no check of
// their own.
std::string FixedField(const Recordset& rows, const std::vector<FieldValue>& row, const char* name) {
    int i = rows.FieldIndex(name);
    return i < 0 || i >= static_cast<int>(row.size()) ? std::string() : row[static_cast<size_t>(i)].Text();
}

// The voucher as a table page: header items above, then the lines with their numbers.
TablePage MakePage(const Layout& l) {
    TablePage page;
    page.title = l.title;
    page.items = l.header;
    page.notes = l.fixedTexts;
    // The line number takes the first column, so cell i of a line stands under head cell i + 1.
    TableRow captions{TableCell("行号")};
    for (const std::string& c : l.captions) captions.emplace_back(c);
    page.head.push_back(std::move(captions));
    for (size_t n = 0; n < l.lines.size(); ++n) {
        TableRow row;
        TableCell number(std::to_string(n + 1));
        number.number = true;
        row.push_back(std::move(number));
        for (size_t i = 0; i < l.lines[n].size(); ++i) {
            // Line cells get their decimals here, whereas header texts arrive already formatted
            // from MakeLayout.
            TableCell cell(FixedDigits(l.lines[n][i], l.digits[i]));
            cell.digits = l.digits[i];
            // With 0 digits the cell is still a number, a whole one; only a negative value marks
            // text.
            cell.number = l.digits[i] >= 0;
            row.push_back(std::move(cell));
        }
        page.body.push_back(std::move(row));
    }
    return page;
}

}  // namespace

namespace {

// The header items and line columns of the print template, or the control's own without one.
Layout MakeLayout(const VoucherControl& control, const std::vector<TemplateItem>& templateRows,
                  const Recordset& fixedRows, const std::vector<ShownItem>& ownHeader,
                  const std::vector<ShownItem>& ownLines, const std::vector<pugi::xml_node>& lineRows,
                  const pugi::xml_node& headRow) {
    Layout l;
    l.title = "单据";
    for (const auto& row : fixedRows.Rows()) {
        std::string name = FixedField(fixedRows, row, "cname"), text = FixedField(fixedRows, row, "ctext");
        // A title row replaces the default even when its text is empty, and the last such row
        // wins. Other rows become notes only if they have text.
        if (SameKey(name, "title"))
            l.title = text;
        else if (!text.empty())
            l.fixedTexts.push_back(text);
    }
    // Section 0 is the header and 1 the lines. The control's own items are used only if the
    // template has no rows at all, so a template with header items alone yields lines without
    // columns.
    auto pick = [&](int section, const std::vector<ShownItem>& own) {
        std::vector<ShownItem> items;
        std::vector<const TemplateItem*> chosen;
        for (const TemplateItem& t : templateRows)
            if (t.section == section && t.visible) chosen.push_back(&t);
        // Stable, so items with equal order keep the template's sequence.
        std::stable_sort(chosen.begin(), chosen.end(),
                         [](const TemplateItem* a, const TemplateItem* b) { return a->order < b->order; });
        // The item keeps a pointer into templateRows, which outlives it here. An item without a
        // caption shows its key.
        for (const TemplateItem* t : chosen) items.push_back({t->key, t->caption.empty() ? t->key : t->caption, t});
        if (templateRows.empty())
            for (const ShownItem& s : own)
                if (!s.item || s.item->visible) items.push_back(s);
        return items;
    };
    // An empty node, as for a voucher without a header row, gives an empty text for each key.
    auto value = [](const pugi::xml_node& row, const std::string& key) {
        return row ? VoucherControl::Impl::Value(row, key) : std::string();
    };
    for (const ShownItem& item : pick(0, ownHeader))
        l.header.emplace_back(item.caption, FixedDigits(value(headRow, item.key), control.Decimals(0, item.key)));
    std::vector<ShownItem> columns = pick(1, ownLines);
    // Captions and digits are filled in one pass, and the cells below follow the same `columns`,
    // which keeps the three aligned.
    for (const ShownItem& c : columns) {
        l.captions.push_back(c.caption);
        l.digits.push_back(control.Decimals(1, c.key));
    }
    for (const pugi::xml_node& row : lineRows) {
        std::vector<std::string> cells;
        for (const ShownItem& c : columns) cells.push_back(value(row, c.key));
        l.lines.push_back(std::move(cells));
    }
    return l;
}

}  // namespace

namespace {

// Does the work of print, preview and export: `kind` goes into the file name and decides both the
// file format and the call that is recorded. It returns 0 whenever it returns, and a workbook that
// cannot be written ends in an exception.
int Render(VoucherControl& control, VoucherControl::Impl& impl, const std::string& kind,
           const std::vector<TemplateItem>& templateRows, const Recordset& fixedRows, const std::string& folder,
           std::vector<PrintOutcome>& printed) {
    pugi::xml_node head = impl.HeadRow();
    Layout layout = MakeLayout(control, templateRows, fixedRows, impl.Items(0), impl.Items(1), impl.Lines(), head);
    // Without a header row the code is empty, and the file is named without it.
    std::string code = head ? VoucherControl::Impl::Value(head, "ccode") : std::string();
    bool workbook = kind == "export";
    std::filesystem::path path = NewOutputPath(folder, "voucher-" + kind, code, workbook ? ".xlsx" : ".html");
    if (workbook)
        WriteWorkbook(MakePage(layout), path.string(), "单据");
    else
        WriteTextFile(path, RenderHtmlPage(MakePage(layout)));
    // Comes after the writing, so an export that throws leaves neither an outcome in the list nor
    // a recorded call.
    printed.push_back({kind, path.string()});
    impl.Record(kind == "print" ? "DoPrint" : kind == "preview" ? "DoPreview" : "DoExport",
                {std::to_string(templateRows.size()) + " items", std::to_string(fixedRows.RecordCount()) + " rows"},
                "0");
    return 0;
}

}  // namespace

// The last flag is unnamed because it has no effect here; DoPreview treats its own the same way.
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
