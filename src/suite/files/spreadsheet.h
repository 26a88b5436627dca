// The workbook reader that stands in for the spreadsheet program: the first worksheet of a
// workbook (.xlsx, .xls) or a delimited text file (.csv), read from the file itself, every cell
// as the spreadsheet shows it. A text file may be UTF-8 (with or without its byte order mark),
// UTF-16 with its mark or GB18030; any other is refused with "无法识别的文字编码".
//
// Cell texts: numbers as their shortest exact decimal text ("12", "12.5", no ".0"), so that a
// model or code typed as a number reads as the person typed it ("6205"); a number whose format
// fixes its digits as the sheet shows them ("0000000000000" 0202000000401, "0.00" 12.50); cells in a date format
// as "yyyy-mm-dd" (with " hh:mm:ss" when the format shows a time of day, the 1900 leap-year quirk
// of the old serial numbers kept), in a time format as "hh:mm:ss" (an elapsed time's hours past
// 24 kept); booleans "TRUE"/"FALSE"; error values as shown ("#N/A"); texts unchanged.
#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace suite {

// What an import reads at most, far above any real plan sheet: a file or a part of a workbook
// inflated to this many bytes, a sheet of this many rows or cells, a part of this many XML
// elements. Past a bound the reader stops and says so ("工作簿过大: …") before the rows are laid
// out.
constexpr size_t kWorkbookBytesLimit = size_t{32} << 20;
constexpr int kWorksheetRowLimit = 10000;
constexpr size_t kWorksheetCellLimit = 500000;
constexpr size_t kWorkbookElementLimit = 1000000;

// The refusal of a workbook past a bound: names the file and the bound.
[[noreturn]] void RefuseLargeWorkbook(const std::string& name, const std::string& what);
[[noreturn]] void RefuseLongWorksheet(const std::string& name);

struct Worksheet {
    std::string file;  // the file's name, for the refusals of the bounds
    // The used range, rows and columns from 1; all 0 for a sheet without any cell.
    int firstRow = 0, lastRow = 0, firstCol = 0, lastCol = 0;
    std::map<std::pair<int, int>, std::string> cells;  // (row, column) -> text; empty cells left out

    std::string Text(int row, int col) const;
    bool Empty() const { return lastRow == 0; }
    // Stores a cell and widens the used range; empty texts are not stored. A row past
    // kWorksheetRowLimit or a cell past kWorksheetCellLimit is refused.
    void Put(int row, int col, const std::string& text);

    // The first sheet's name as the workbook lists it (empty for a text file), and the names of
    // the workbook's other sheets that hold any cell: what a refusal of an empty first sheet names.
    std::string sheetName;
    std::vector<std::string> otherSheetsWithData;

    // Cells that hold a formula the workbook stores no result for (a sheet written by a script
    // and never opened in a spreadsheet program): their text is empty, and an import must not
    // take them as empty cells.
    std::set<std::pair<int, int>> formulasWithoutResult;
    // Those of them whose formula gives a text that an .xls kept only as the number 0: the sheet
    // shows the text, the file holds none (saved as .xlsx the text is kept).
    std::set<std::pair<int, int>> formulaTextsNotKept;
    // Keeps such a cell, within the used range and the bounds of a sheet as any cell.
    void PutFormulaWithoutResult(int row, int col);

private:
    void Widen(int row, int col);
};

// Reads the first worksheet. Throws suite::Error naming the file (its name, not its folder) and
// why, when the file is missing, unreadable or not a workbook of a known kind.
Worksheet ReadFirstWorksheet(const std::string& path);

// A column's letters as a spreadsheet program names it: 1 "A", 27 "AA", 16384 "XFD".
std::string ColumnLetters(int col);

// ---- what the readers share ----
// The shortest decimal text that reads back as the same number, without exponent for everyday
// magnitudes.
std::string SpreadsheetNumberText(double value);
// A serial day number as a date ("yyyy-mm-dd"), with the time of day when asked; the 1904 date
// system when the workbook says so. Serial 60 of the 1900 system is the day 1900-02-29 that
// spreadsheets count, serials below it count from 1899-12-31.
std::string SerialDateText(double serial, bool date1904, bool withTime);
// Whether a number format code shows a date (1), only a time of day (2), a date with its time
// (3) or neither (0): only by the letters of dates and times (d, m, y, h, s, AM/PM) outside quoted
// texts, escaped characters and brackets, and by the elapsed-time brackets [h], [mm], [ss].
// "General" in any letter case, numbers, percents, exponents (0.0E+0), fractions and text are
// neither.
int DateFormatKind(const std::string& formatCode);
// A number as a format shows it when the format fixes its digits: made only of digit places
// (0, #, ?), one decimal point and thousands commas, with at least one 0 ("0000000000000" pads
// 202000000401 to 0202000000401, "0.00" shows 12.5 as 12.50, "#,##0.00" as 1500.00 without its
// separators, so that the text still reads as a number); colours, locales and padding (_x) aside.
// Empty text for any other format (General, exponents, percents, fractions, texts, sections for
// negative numbers), which shows the number as SpreadsheetNumberText does.
std::string FixedDigitsText(double value, const std::string& formatCode);
// The built-in number formats that fix digits, by their number: 1 "0", 2 "0.00", 3 "#,##0",
// 4 "#,##0.00"; empty text for any other.
std::string BuiltInFixedFormat(int id);
// Whether the format counts hours (or minutes, seconds) past a day: "[h]:mm".
bool ElapsedTimeFormat(const std::string& formatCode);
// A time counted whole, hours past 24 kept: 1.26041666 as "30:15:00".
std::string ElapsedTimeText(double value);

// The refusal of a file of a kind the import does not read, with what to do: "无法读取工作簿:
// 计划.ods 是 OpenDocument 表格, 请在表格程序中另存为 .xlsx 或 .xls".
[[noreturn]] void RefuseOtherKind(const std::string& name, const std::string& kind);

// The refusal of a workbook protected by a password, which only the spreadsheet program can open:
// "无法读取工作簿: 计划.xlsx 有密码保护, 请在表格程序中去掉密码后另存再导入".
[[noreturn]] void RefuseProtected(const std::string& name);

// The refusal of a damaged workbook, whole, with what to do: "无法读取工作簿 计划.xls: 文件已损坏,
// 请在表格程序中打开并另存后再导入"; `what` names the damage where a part of the file is known.
[[noreturn]] void RefuseDamaged(const std::string& name, const std::string& what = "文件已损坏");

Worksheet ReadXlsx(const std::string& path, const std::string& name);
Worksheet ReadXls(const std::string& path, const std::string& name);
Worksheet ReadDelimited(const std::string& path, const std::string& name);

}  // namespace suite
