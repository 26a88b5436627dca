// Print and preview render the shown voucher as a self-contained HTML page, export as an .xlsx
// workbook, into the output folder; a person opens and prints them from there.
#include <xlsxwriter.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "error.h"
#include "voucher_control.h"
#include "voucher_control_impl.h"

namespace suite {
namespace {

// What a rendering shows: the header items, then the lines, each already formatted.
struct Layout {
    std::string title;
    std::vector<std::string> fixedTexts;
    std::vector<std::pair<std::string, std::string>> header;  // caption, text
    std::vector<std::string> captions;                        // line columns
    std::vector<int> digits;                                  // per line column, -1: text
    std::vector<std::vector<std::string>> lines;              // unformatted cells
};

std::string FixedField(const Recordset& rows, const std::vector<FieldValue>& row, const char* name) {
    int i = rows.FieldIndex(name);
    return i < 0 || i >= static_cast<int>(row.size()) ? std::string() : row[static_cast<size_t>(i)].Text();
}

// Letters, digits, '-' and '_' only, so a voucher code never steers the path.
std::string SafeNamePart(const std::string& text) {
    std::string out;
    for (char c : text) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        out += plain ? c : '_';
        if (out.size() == 40) break;
    }
    return out;
}

std::string HtmlEscape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string Formatted(const std::string& text, int digits) {
    if (digits < 0) return text;
    auto number = Decimal::Parse(text);
    return number ? number->Fixed(digits) : text;
}

std::string RenderHtml(const Layout& l) {
    std::string h = "<!DOCTYPE html>\n<html lang=\"zh-CN\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
                    HtmlEscape(l.title) + "</title>\n<style>\n"
                    "body{font-family:sans-serif;margin:2em}\n"
                    "table{border-collapse:collapse;margin-bottom:1em}\n"
                    "table.lines th,table.lines td{border:1px solid #444;padding:2px 6px}\n"
                    "table.head th{text-align:right;padding-right:6px;font-weight:normal}\n"
                    "td.number{text-align:right}\n"
                    "@media print{body{margin:0}}\n"
                    "</style>\n</head>\n<body>\n<h1>" +
                    HtmlEscape(l.title) + "</h1>\n<table class=\"head\">\n";
    for (const auto& [caption, text] : l.header)
        h += "<tr><th>" + HtmlEscape(caption) + ":</th><td>" + HtmlEscape(text) + "</td></tr>\n";
    h += "</table>\n<table class=\"lines\">\n<thead><tr><th>行号</th>";
    for (const std::string& c : l.captions) h += "<th>" + HtmlEscape(c) + "</th>";
    h += "</tr></thead>\n<tbody>\n";
    for (size_t n = 0; n < l.lines.size(); ++n) {
        h += "<tr><td class=\"number\">" + std::to_string(n + 1) + "</td>";
        for (size_t i = 0; i < l.lines[n].size(); ++i)
            h += std::string(l.digits[i] >= 0 ? "<td class=\"number\">" : "<td>") +
                 HtmlEscape(Formatted(l.lines[n][i], l.digits[i])) + "</td>";
        h += "</tr>\n";
    }
    h += "</tbody>\n</table>\n";
    for (const std::string& t : l.fixedTexts) h += "<p class=\"fixed\">" + HtmlEscape(t) + "</p>\n";
    return h + "</body>\n</html>\n";
}

void WriteWorkbook(const Layout& l, const std::string& path) {
    lxw_workbook* book = workbook_new(path.c_str());
    if (!book) throw Error(75, "无法创建文件: " + path);
    lxw_worksheet* sheet = workbook_add_worksheet(book, "单据");
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    std::map<int, lxw_format*> numberFormats;
    auto numberFormat = [&](int digits) {
        lxw_format*& f = numberFormats[digits];
        if (!f) {
            f = workbook_add_format(book);
            format_set_num_format(f, digits == 0 ? "0" : ("0." + std::string(static_cast<size_t>(digits), '0')).c_str());
        }
        return f;
    };
    lxw_row_t r = 0;
    worksheet_write_string(sheet, r++, 0, l.title.c_str(), bold);
    for (const auto& [caption, text] : l.header) {
        worksheet_write_string(sheet, r, 0, caption.c_str(), bold);
        if (!text.empty()) worksheet_write_string(sheet, r, 1, text.c_str(), nullptr);
        ++r;
    }
    ++r;
    worksheet_write_string(sheet, r, 0, "行号", bold);
    for (size_t i = 0; i < l.captions.size(); ++i)
        worksheet_write_string(sheet, r, static_cast<lxw_col_t>(i + 1), l.captions[i].c_str(), bold);
    ++r;
    for (size_t n = 0; n < l.lines.size(); ++n, ++r) {
        worksheet_write_number(sheet, r, 0, static_cast<double>(n + 1), nullptr);
        for (size_t i = 0; i < l.lines[n].size(); ++i) {
            const std::string& text = l.lines[n][i];
            lxw_col_t col = static_cast<lxw_col_t>(i + 1);
            if (text.empty()) continue;
            if (l.digits[i] >= 0 && Decimal::Parse(text))
                worksheet_write_number(sheet, r, col, std::strtod(text.c_str(), nullptr), numberFormat(l.digits[i]));
            else
                worksheet_write_string(sheet, r, col, text.c_str(), nullptr);
        }
    }
    for (const std::string& t : l.fixedTexts) worksheet_write_string(sheet, ++r, 0, t.c_str(), nullptr);
    lxw_error err = workbook_close(book);
    if (err != LXW_NO_ERROR) throw Error(75, "导出失败: " + std::string(lxw_strerror(err)));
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
        if (SameKey(name, "title"))
            l.title = text;
        else if (!text.empty())
            l.fixedTexts.push_back(text);
    }
    auto pick = [&](int section, const std::vector<ShownItem>& own) {
        std::vector<ShownItem> items;
        std::vector<const TemplateItem*> chosen;
        for (const TemplateItem& t : templateRows)
            if (t.section == section && t.visible) chosen.push_back(&t);
        std::stable_sort(chosen.begin(), chosen.end(),
                         [](const TemplateItem* a, const TemplateItem* b) { return a->order < b->order; });
        for (const TemplateItem* t : chosen) items.push_back({t->key, t->caption.empty() ? t->key : t->caption, t});
        if (templateRows.empty())
            for (const ShownItem& s : own)
                if (!s.item || s.item->visible) items.push_back(s);
        return items;
    };
    auto value = [](const pugi::xml_node& row, const std::string& key) {
        return row ? VoucherControl::Impl::Value(row, key) : std::string();
    };
    for (const ShownItem& item : pick(0, ownHeader))
        l.header.emplace_back(item.caption, Formatted(value(headRow, item.key), control.Decimals(0, item.key)));
    std::vector<ShownItem> columns = pick(1, ownLines);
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

// A new file in the folder: kind, a counter and the voucher code; never one that exists.
std::filesystem::path NewOutputPath(const std::string& folder, const std::string& kind, const std::string& code,
                                    const std::string& extension) {
    if (folder.empty()) throw Error(76, "未设置输出目录");
    std::filesystem::create_directories(folder);
    static std::atomic<unsigned> counter{0};
    std::string stem = "voucher-" + kind + "-";
    std::string suffix = code.empty() ? "" : "-" + SafeNamePart(code);
    for (;;) {
        std::string number = std::to_string(++counter);
        number.insert(0, number.size() < 4 ? 4 - number.size() : 0, '0');
        std::filesystem::path path = std::filesystem::path(folder) / (stem + number + suffix + extension);
        if (!std::filesystem::exists(path)) return path;
    }
}

}  // namespace

namespace {

int Render(VoucherControl& control, VoucherControl::Impl& impl, const std::string& kind,
           const std::vector<TemplateItem>& templateRows, const Recordset& fixedRows, const std::string& folder,
           std::vector<PrintOutcome>& printed) {
    pugi::xml_node head = impl.HeadRow();
    Layout layout = MakeLayout(control, templateRows, fixedRows, impl.Items(0), impl.Items(1), impl.Lines(), head);
    std::string code = head ? VoucherControl::Impl::Value(head, "ccode") : std::string();
    bool workbook = kind == "export";
    std::filesystem::path path = NewOutputPath(folder, kind, code, workbook ? ".xlsx" : ".html");
    if (workbook) {
        WriteWorkbook(layout, path.string());
    } else {
        std::ofstream out(path, std::ios::binary);
        out << RenderHtml(layout);
        if (!out.flush()) throw Error(75, "无法写入文件: " + path.string());
    }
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
