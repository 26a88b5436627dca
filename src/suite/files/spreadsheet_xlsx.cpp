// The open package format: the first sheet the workbook lists, its shared strings and the number
// formats of its cell styles.
#include <zip.h>

#include <cstdlib>
#include <memory>
#include <string_view>
#include <pugixml.hpp>
#include <vector>

#include "suite/base/error.h"
#include "suite/files/spreadsheet.h"

namespace suite {
namespace {

struct ZipCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipCloser>;

[[noreturn]] void Fail(const std::string& name, const std::string& why) {
    throw Error(-1, "无法读取工作簿 " + name + ": " + why);
}

// The part's text; empty when the package has no such part. Inflated in a stream that stops at
// kWorkbookBytesLimit whatever size the package's directory claims.
std::string ReadPart(zip_t* zip, const std::string& part, const std::string& name) {
    if (zip_name_locate(zip, part.c_str(), 0) < 0) return {};
    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(zip_fopen(zip, part.c_str(), 0), zip_fclose);
    if (!file) Fail(name, "部件 " + part + " 不能打开");
    std::string data;
    char chunk[1 << 16];
    for (;;) {
        const zip_int64_t got = zip_fread(file.get(), chunk, sizeof chunk);
        if (got < 0) RefuseDamaged(name, "部件 " + part + " 已损坏");
        if (got == 0) break;
        if (data.size() + static_cast<size_t>(got) > kWorkbookBytesLimit)
            RefuseLargeWorkbook(name, "的部件 " + part + " 解压后超过 " + std::to_string(kWorkbookBytesLimit >> 20) + " MB");
        data.append(chunk, static_cast<size_t>(got));
    }
    return data;
}

// Counts the part's elements before it is laid out as a tree, its rows too when it is a sheet;
// refuses a document type, whose entities would expand the part past what the package holds.
void CheckPartBounds(const std::string& text, const std::string& part, const std::string& name, bool sheet) {
    size_t elements = 0, rows = 0;
    for (size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at + 1)) {
        if (text.compare(at, 9, "<!DOCTYPE") == 0 || text.compare(at, 9, "<!ENTITY ") == 0)
            Fail(name, "部件 " + part + " 定义了实体, 不予展开");
        const size_t start = at + 1;
        if (start >= text.size() || text[start] == '/' || text[start] == '?' || text[start] == '!') continue;
        size_t end = text.find_first_of(" \t\r\n/>", start);
        if (end == std::string::npos) end = text.size();
        const size_t colon = std::string_view(text).substr(start, end - start).find(':');
        const size_t local = colon == std::string_view::npos ? start : start + colon + 1;
        if (++elements > kWorkbookElementLimit)
            RefuseLargeWorkbook(name, "的部件 " + part + " 超过 " + std::to_string(kWorkbookElementLimit) + " 个元素");
        if (sheet && text.compare(local, end - local, "row") == 0 && ++rows > static_cast<size_t>(kWorksheetRowLimit))
            RefuseLongWorksheet(name);
    }
}

void Parse(pugi::xml_document& doc, const std::string& text, const std::string& part, const std::string& name,
           bool sheet = false) {
    CheckPartBounds(text, part, name, sheet);
    if (!doc.load_buffer(text.data(), text.size())) Fail(name, "部件 " + part + " 不是有效的 XML");
}

// Local name of an element or attribute, without its prefix.
std::string Local(const char* qualified) {
    std::string s = qualified;
    size_t colon = s.find(':');
    return colon == std::string::npos ? s : s.substr(colon + 1);
}

pugi::xml_node Child(pugi::xml_node node, const char* local) {
    for (pugi::xml_node c : node.children())
        if (Local(c.name()) == local) return c;
    return {};
}

std::string RelationshipId(pugi::xml_node node) {
    for (pugi::xml_attribute a : node.attributes())
        if (Local(a.name()) == "id" && std::string(a.name()).find(':') != std::string::npos) return a.value();
    return {};
}

// A text run: <t>, or the <t> of every rich-text run <r>; phonetic runs <rPh> left out.
std::string RunText(pugi::xml_node si) {
    std::string text;
    for (pugi::xml_node c : si.children()) {
        std::string n = Local(c.name());
        if (n == "t") text += c.text().get();
        else if (n == "r") text += Child(c, "t").text().get();
    }
    return text;
}

// Column and row of a reference such as "AB12"; false for a malformed one.
bool CellPosition(const std::string& ref, int& row, int& col) {
    size_t i = 0;
    col = 0;
    while (i < ref.size() && std::isalpha(static_cast<unsigned char>(ref[i])))
        col = col * 26 + (std::toupper(static_cast<unsigned char>(ref[i++])) - 'A' + 1);
    if (col == 0 || i == ref.size()) return false;
    row = std::atoi(ref.c_str() + i);
    return row > 0;
}

// Built-in number formats that show dates (1) or times (2).
int BuiltInDateKind(int id) {
    if ((id >= 14 && id <= 17) || id == 22 || (id >= 27 && id <= 31) || (id >= 34 && id <= 36) ||
        (id >= 50 && id <= 58))
        return 1;
    if ((id >= 18 && id <= 21) || (id >= 32 && id <= 33) || (id >= 45 && id <= 47)) return 2;
    return 0;
}

struct StyleKind {
    int kind = 0;            // 0 number, 1 date, 2 time
    bool withTime = false;   // a date format that shows the time as well
    bool elapsed = false;    // a time that counts its hours past a day
    std::string number;      // a number's format code, for the formats that fix its digits
};

std::vector<StyleKind> ReadStyles(const std::string& text, const std::string& name) {
    std::vector<StyleKind> styles;
    if (text.empty()) return styles;
    pugi::xml_document doc;
    Parse(doc, text, "xl/styles.xml", name);
    pugi::xml_node root = doc.document_element();
    std::map<int, std::string> custom;
    for (pugi::xml_node f : Child(root, "numFmts").children())
        custom[f.attribute("numFmtId").as_int()] = f.attribute("formatCode").value();
    for (pugi::xml_node xf : Child(root, "cellXfs").children()) {
        int id = xf.attribute("numFmtId").as_int();
        StyleKind style;
        auto found = custom.find(id);
        if (found != custom.end()) {
            const int kind = DateFormatKind(found->second);
            style.kind = kind == 3 ? 1 : kind;
            style.withTime = kind == 3;
            style.elapsed = kind == 2 && ElapsedTimeFormat(found->second);
            style.number = found->second;
        } else {
            style.kind = BuiltInDateKind(id);
            style.withTime = id == 22;
            style.elapsed = id == 46;  // [h]:mm:ss
            style.number = BuiltInFixedFormat(id);
        }
        styles.push_back(style);
    }
    return styles;
}

// The package part of a sheet the workbook lists, or empty text when its relationship is missing.
std::string SheetPart(const pugi::xml_document& rels, pugi::xml_node sheet) {
    const std::string rid = RelationshipId(sheet);
    std::string target;
    for (pugi::xml_node rel : rels.document_element().children())
        if (std::string(rel.attribute("Id").value()) == rid) target = rel.attribute("Target").value();
    if (target.empty()) return {};
    return target[0] == '/' ? target.substr(1) : "xl/" + target;
}

// Whether a sheet of another position holds a cell with a value: its XML is only looked through,
// chunk by chunk, until the first value; a damaged part counts as none, and one past the bound of a
// part as holding values, since another sheet never stops the first from being read.
bool PartHoldsCells(zip_t* zip, const std::string& part) {
    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(zip_fopen(zip, part.c_str(), 0), zip_fclose);
    if (!file) return false;
    std::string window;
    char chunk[1 << 16];
    for (size_t read = 0; read <= kWorkbookBytesLimit;) {
        const zip_int64_t got = zip_fread(file.get(), chunk, sizeof chunk);
        if (got <= 0) return false;
        read += static_cast<size_t>(got);
        window.append(chunk, static_cast<size_t>(got));
        for (const char* value : {"<v>", "<is>", ":v>", ":is>"})
            if (window.find(value) != std::string::npos) return true;
        window.erase(0, window.size() > 8 ? window.size() - 8 : 0);  // a tag cut between two chunks
    }
    return true;
}

std::string TimeText(double value) {
    std::string full = SerialDateText(value - static_cast<double>(static_cast<long long>(value)), false, true);
    return full.substr(full.size() - 8);
}

// What the workbook part tells of the first sheet: where it lies and how its cells read.
struct Book {
    pugi::xml_document workbook, rels;
    pugi::xml_node firstSheet;
    std::string firstPart;
    bool date1904 = false;
    // The workbook asks to be calculated when it is opened: what it stores for a formula is no
    // result (a script library writes 0 and sets this).
    bool calculateOnOpen = false;
};

// Reads the workbook part and its relationships; refuses a package of another kind and a workbook
// without a first sheet.
void ReadBook(zip_t* zip, const std::string& name, Book& book) {
    const std::string workbookText = ReadPart(zip, "xl/workbook.xml", name);
    if (workbookText.empty()) {
        // A package of another kind: the spreadsheet program can save it again as a workbook.
        if (ReadPart(zip, "mimetype", name).starts_with("application/vnd.oasis.opendocument.spreadsheet"))
            RefuseOtherKind(name, " OpenDocument 表格");
        if (zip_name_locate(zip, "xl/workbook.bin", 0) >= 0) RefuseOtherKind(name, "二进制工作簿(.xlsb)");
        Fail(name, "文件中没有工作簿(可读取 .xlsx、.xls 和 .csv 文件)");
    }
    Parse(book.workbook, workbookText, "xl/workbook.xml", name);
    Parse(book.rels, ReadPart(zip, "xl/_rels/workbook.xml.rels", name), "xl/_rels/workbook.xml.rels", name);
    pugi::xml_node root = book.workbook.document_element();
    book.date1904 = Child(root, "workbookPr").attribute("date1904").as_bool();
    book.calculateOnOpen = Child(root, "calcPr").attribute("fullCalcOnLoad").as_bool();
    book.firstSheet = Child(Child(root, "sheets"), "sheet");
    if (!book.firstSheet) Fail(name, "工作簿中没有工作表");
    book.firstPart = SheetPart(book.rels, book.firstSheet);
    if (book.firstPart.empty()) Fail(name, "找不到第一个工作表");
}

std::vector<std::string> ReadSharedStrings(zip_t* zip, const std::string& name) {
    std::vector<std::string> shared;
    const std::string text = ReadPart(zip, "xl/sharedStrings.xml", name);
    if (text.empty()) return shared;
    pugi::xml_document doc;
    Parse(doc, text, "xl/sharedStrings.xml", name);
    for (pugi::xml_node si : doc.document_element().children())
        if (Local(si.name()) == "si") shared.push_back(RunText(si));
    return shared;
}

// The names of the sheets after the first that hold a cell with a value.
std::vector<std::string> OtherSheetsWithData(zip_t* zip, const Book& book) {
    std::vector<std::string> names;
    for (pugi::xml_node other = book.firstSheet.next_sibling(); other; other = other.next_sibling()) {
        if (Local(other.name()) != "sheet") continue;
        const std::string part = SheetPart(book.rels, other);
        if (!part.empty() && PartHoldsCells(zip, part)) names.push_back(other.attribute("name").value());
    }
    return names;
}

// What a cell's text is read with.
struct CellReading {
    const std::string& name;
    const Book& book;
    const std::vector<std::string>& shared;
    const std::vector<StyleKind>& styles;
};

std::string NumberText(pugi::xml_node c, const std::string& v, const CellReading& with) {
    char* end = nullptr;
    const double value = std::strtod(v.c_str(), &end);
    if (end == v.c_str()) Fail(with.name, "单元格 " + std::string(c.attribute("r").value()) + " 的数值无效");
    const size_t s = c.attribute("s").as_uint();
    const StyleKind style = s < with.styles.size() ? with.styles[s] : StyleKind{};
    if (style.kind == 1) return SerialDateText(value, with.book.date1904, style.withTime);
    if (style.kind == 2) return style.elapsed ? ElapsedTimeText(value) : TimeText(value);
    std::string text = FixedDigitsText(value, style.number);
    return text.empty() ? SpreadsheetNumberText(value) : text;
}

std::string CellText(pugi::xml_node c, const CellReading& with) {
    const std::string type = c.attribute("t").value();
    const std::string v = Child(c, "v").text().get();
    if (type == "s") {
        const size_t index = static_cast<size_t>(std::atoll(v.c_str()));
        if (v.empty() || index >= with.shared.size()) Fail(with.name, "共享字符串索引 " + v + " 无效");
        return with.shared[index];
    }
    if (type == "inlineStr") return RunText(Child(c, "is"));
    if (type == "str" || type == "e") return v;
    if (type == "b") return v.empty() ? "" : (v == "0" ? "FALSE" : "TRUE");
    return v.empty() ? std::string() : NumberText(c, v, with);
}

// A formula cell (its own formula or its share of another's) that stores no result: no value, an
// empty value where only a text may be empty, or any value of a workbook to be calculated on open.
bool FormulaWithoutResult(pugi::xml_node c, const Book& book) {
    if (!Child(c, "f")) return false;
    const pugi::xml_node v = Child(c, "v");
    if (!v || book.calculateOnOpen) return true;
    return std::string(v.text().get()).empty() && std::string(c.attribute("t").value()) != "str";
}

void ReadCells(const pugi::xml_document& sheetDoc, const CellReading& with, Worksheet& sheet) {
    int rowNumber = 0;
    for (pugi::xml_node row : Child(sheetDoc.document_element(), "sheetData").children()) {
        rowNumber = row.attribute("r") ? row.attribute("r").as_int() : rowNumber + 1;
        int colNumber = 0;
        for (pugi::xml_node c : row.children()) {
            int r = rowNumber, col = colNumber + 1;
            if (c.attribute("r") && !CellPosition(c.attribute("r").value(), r, col))
                Fail(with.name, std::string("单元格位置 ") + c.attribute("r").value() + " 无效");
            colNumber = col;
            if (FormulaWithoutResult(c, with.book)) sheet.PutFormulaWithoutResult(r, col);
            else sheet.Put(r, col, CellText(c, with));
        }
    }
}

}  // namespace

Worksheet ReadXlsx(const std::string& path, const std::string& name) {
    int error = 0;
    // The package's headers are held to each other before any part is read: a cut or changed
    // package is refused whole.
    ZipPtr zip(zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!zip) RefuseDamaged(name);
    Book book;
    ReadBook(zip.get(), name, book);
    const std::vector<std::string> shared = ReadSharedStrings(zip.get(), name);
    const std::vector<StyleKind> styles = ReadStyles(ReadPart(zip.get(), "xl/styles.xml", name), name);
    const std::string sheetText = ReadPart(zip.get(), book.firstPart, name);
    if (sheetText.empty()) Fail(name, "第一个工作表已损坏");
    pugi::xml_document sheetDoc;
    Parse(sheetDoc, sheetText, book.firstPart, name, true);

    Worksheet sheet;
    sheet.file = name;
    sheet.sheetName = book.firstSheet.attribute("name").value();
    sheet.otherSheetsWithData = OtherSheetsWithData(zip.get(), book);
    ReadCells(sheetDoc, CellReading{name, book, shared, styles}, sheet);
    return sheet;
}

}  // namespace suite
