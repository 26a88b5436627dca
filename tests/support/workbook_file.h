// Reads back what an exported .xlsx workbook holds in its first sheet: a cell's stored value, its
// text (shared strings resolved), its number format and the column widths.
#pragma once

#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <pugixml.hpp>

namespace workbooktest {

class Workbook {
public:
    explicit Workbook(const std::string& path) {
        int error = 0;
        zip_t* zip = zip_open(path.c_str(), ZIP_RDONLY, &error);
        if (!zip) throw std::runtime_error("not a workbook: " + path);
        Load(zip, "xl/worksheets/sheet1.xml", sheet_);
        Load(zip, "xl/sharedStrings.xml", strings_);
        Load(zip, "xl/styles.xml", styles_);
        Load(zip, "xl/workbook.xml", book_);
        zip_close(zip);
    }

    // The <v> of the cell ("" when there is none): a number as written, a shared string's index.
    std::string CellValue(const std::string& ref) const { return Cell(ref).child("v").text().get(); }
    // The cell's text: the shared string, the text written in the cell, or the value.
    std::string Text(const std::string& ref) const {
        pugi::xml_node c = Cell(ref);
        if (std::string(c.attribute("t").value()) == "inlineStr") return c.child("is").child("t").text().get();
        if (std::string(c.attribute("t").value()) != "s") return CellValue(ref);
        int index = std::atoi(CellValue(ref).c_str());
        pugi::xml_node si = strings_.child("sst").find_child([&](pugi::xml_node) { return index-- == 0; });
        return si.child("t").text().get();
    }
    // A number (dates are numbers in a date format) or not: text, or no cell at all.
    bool IsNumber(const std::string& ref) const {
        pugi::xml_node c = Cell(ref);
        std::string type = c.attribute("t").value();
        return c && (type.empty() || type == "n") && c.child("v");
    }
    // The reference ("C4") of the first cell from the top whose text is this; empty when none.
    std::string Find(const std::string& text) const {
        for (pugi::xml_node row : sheet_.child("worksheet").child("sheetData").children("row"))
            for (pugi::xml_node c : row.children("c"))
                if (Text(c.attribute("r").value()) == text) return c.attribute("r").value();
        return {};
    }
    // How many merged ranges the sheet has from this row (from 1) down.
    int MergedRanges(int fromRow = 1) const {
        int n = 0;
        for (pugi::xml_node m : sheet_.child("worksheet").child("mergeCells").children("mergeCell")) {
            const std::string range = m.attribute("ref").value();
            n += std::atoi(range.c_str() + range.find_first_of("0123456789")) >= fromRow ? 1 : 0;
        }
        return n;
    }
    std::string NumberFormatOf(const std::string& ref) const {
        pugi::xml_node xf = Format(ref);
        int id = xf.attribute("numFmtId").as_int();
        static const std::map<int, std::string> builtIn{{0, "General"}, {1, "0"}, {2, "0.00"}, {14, "m/d/yy"}};
        if (auto found = builtIn.find(id); found != builtIn.end()) return found->second;
        pugi::xml_node f = styles_.child("styleSheet").child("numFmts").find_child_by_attribute(
            "numFmt", "numFmtId", std::to_string(id).c_str());
        return f.attribute("formatCode").value();
    }
    // Whether the cell's text breaks into lines within its column.
    bool Wraps(const std::string& ref) const {
        return Format(ref).child("alignment").attribute("wrapText").as_bool();
    }
    // The alignment across the cell ("center", "right"...; empty: the sheet's default).
    std::string Alignment(const std::string& ref) const {
        return Format(ref).child("alignment").attribute("horizontal").value();
    }
    // Every cell of the sheet's rows as its reference and text, top to bottom.
    std::vector<std::pair<std::string, std::string>> Cells() const {
        std::vector<std::pair<std::string, std::string>> cells;
        for (pugi::xml_node row : sheet_.child("worksheet").child("sheetData").children("row"))
            for (pugi::xml_node c : row.children("c")) cells.emplace_back(c.attribute("r").value(), Text(c.attribute("r").value()));
        return cells;
    }
    // Height of the row (from 1) in points; 0 when the sheet sets none.
    double RowHeight(int row) const {
        pugi::xml_node r = sheet_.child("worksheet").child("sheetData").find_child_by_attribute(
            "row", "r", std::to_string(row).c_str());
        return r.attribute("ht").as_double();
    }
    // Width of the column (from 0); 0 when the sheet sets none.
    double ColumnWidth(int column) const {
        for (pugi::xml_node c : sheet_.child("worksheet").child("cols").children("col"))
            if (c.attribute("min").as_int() <= column + 1 && column + 1 <= c.attribute("max").as_int())
                return c.attribute("width").as_double();
        return 0;
    }

    // Width of the cell in character units: its column's, or its merged range's columns together.
    double CellWidth(const std::string& ref) const {
        int first = ColumnOf(ref), last = first;
        const std::string row = ref.substr(ref.find_first_of("0123456789"));
        for (pugi::xml_node m : sheet_.child("worksheet").child("mergeCells").children("mergeCell")) {
            const std::string range = m.attribute("ref").value();
            const std::string from = range.substr(0, range.find(':')), to = range.substr(range.find(':') + 1);
            if (from == ref) last = ColumnOf(to);
        }
        double width = 0;
        for (int c = first; c <= last; ++c) width += ColumnWidth(c);
        return width;
    }

    // What the sheet prints: its footer text, its orientation and the pages wide it fits to
    // (0 when not fitted).
    std::string Footer() const {
        return sheet_.child("worksheet").child("headerFooter").child("oddFooter").text().get();
    }
    std::string Orientation() const {
        return sheet_.child("worksheet").child("pageSetup").attribute("orientation").value();
    }
    int FitToWidth() const {
        pugi::xml_node fit = sheet_.child("worksheet").child("sheetPr").child("pageSetUpPr");
        if (!fit.attribute("fitToPage").as_bool()) return 0;
        pugi::xml_attribute wide = sheet_.child("worksheet").child("pageSetup").attribute("fitToWidth");
        return wide ? wide.as_int() : 1;
    }
    // The print scale in percent (100 when the sheet sets none).
    int Scale() const {
        pugi::xml_attribute scale = sheet_.child("worksheet").child("pageSetup").attribute("scale");
        return scale ? scale.as_int() : 100;
    }
    // The rows and columns printed on every page, as the workbook names them ("Sheet1!$A:$B,
    // Sheet1!$4:$4"); empty when none.
    std::string PrintTitles() const {
        for (pugi::xml_node name : book_.child("workbook").child("definedNames").children("definedName"))
            if (std::string(name.attribute("name").value()) == "_xlnm.Print_Titles") return name.text().get();
        return {};
    }
    // Whether the column whose caption is this prints on every page: the sheet is one page wide, or
    // the column lies within the columns its print titles repeat.
    bool OnEveryPage(const std::string& caption) const {
        if (FitToWidth() == 1) return true;
        const std::string at = Find(caption), titles = PrintTitles();
        const size_t from = titles.find("!$"), colon = titles.find(":$", from);
        if (at.empty() || from == std::string::npos || colon == std::string::npos) return false;
        const std::string first = titles.substr(from + 2, colon - from - 2);
        const std::string last = titles.substr(colon + 2, titles.find_first_of(",", colon) - colon - 2);
        if (first.find_first_of("0123456789") != std::string::npos) return false;  // rows, not columns
        const std::string column = at.substr(0, at.find_first_of("0123456789"));
        auto before = [](const std::string& a, const std::string& b) { return a.size() < b.size() || (a.size() == b.size() && a <= b); };
        return before(first, column) && before(column, last);
    }
    // The widths of the columns in character units, default ones 8.43, hidden ones left out,
    // from the first column to the last that has a value or a width.
    std::vector<double> ShownWidths() const {
        std::vector<double> widths;
        int last = 0;
        for (pugi::xml_node row : sheet_.child("worksheet").child("sheetData").children("row"))
            for (pugi::xml_node c : row.children("c")) {
                std::string ref = c.attribute("r").value();
                int column = 0;
                for (char ch : ref)
                    if (ch >= 'A' && ch <= 'Z') column = column * 26 + (ch - 'A' + 1);
                last = std::max(last, column);
            }
        for (pugi::xml_node col : sheet_.child("worksheet").child("cols").children("col"))
            last = std::max(last, col.attribute("max").as_int());
        for (int column = 0; column < last; ++column) {
            pugi::xml_node set;
            for (pugi::xml_node col : sheet_.child("worksheet").child("cols").children("col"))
                if (col.attribute("min").as_int() <= column + 1 && column + 1 <= col.attribute("max").as_int()) set = col;
            if (set && set.attribute("hidden").as_bool()) continue;
            widths.push_back(set ? set.attribute("width").as_double() : 8.43);
        }
        return widths;
    }

private:
    // The column (from 0) of a reference ("C4": 2).
    static int ColumnOf(const std::string& ref) {
        int column = 0;
        for (char ch : ref)
            if (ch >= 'A' && ch <= 'Z') column = column * 26 + (ch - 'A' + 1);
        return column - 1;
    }
    static void Load(zip_t* zip, const char* name, pugi::xml_document& doc) {
        zip_file_t* file = zip_fopen(zip, name, 0);
        if (!file) return;
        std::string text;
        char buffer[8192];
        for (zip_int64_t n; (n = zip_fread(file, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
        zip_fclose(file);
        doc.load_string(text.c_str());
    }
    // The cell's format record.
    pugi::xml_node Format(const std::string& ref) const {
        int style = Cell(ref).attribute("s").as_int();
        return styles_.child("styleSheet").child("cellXfs").find_child([&](pugi::xml_node) { return style-- == 0; });
    }
    pugi::xml_node Cell(const std::string& ref) const {
        for (pugi::xml_node row : sheet_.child("worksheet").child("sheetData").children("row"))
            if (pugi::xml_node c = row.find_child_by_attribute("c", "r", ref.c_str())) return c;
        return {};
    }

    pugi::xml_document sheet_, strings_, styles_, book_;
};

// The size the sheet's 11 pt text prints at on paper whose printable width is `printableMm`:
// fitted to the page's width, or at its scale.
inline double PrintedPoints(const Workbook& book, double printableMm) {
    if (book.FitToWidth() == 0) return 11.0 * book.Scale() / 100;
    double points = 0;
    for (double units : book.ShownWidths()) points += (units * 7 + 5) * 0.75;
    return 11.0 * std::min(1.0, printableMm / 0.3528 / points);
}

}  // namespace workbooktest
