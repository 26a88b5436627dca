// The workbook reader that stands in for the spreadsheet program: the first worksheet of a
// workbook (.xlsx, .xls) or a delimited text file (.csv), read from the file itself, every cell
// as the spreadsheet shows it.
//
// Cell texts: numbers as their shortest exact decimal text ("12", "12.5", no ".0"); cells in a
// date format as "yyyy-mm-dd" (with " hh:mm:ss" when the format shows a time of day, the 1900
// leap-year quirk of the old serial numbers kept); booleans "TRUE"/"FALSE"; error values as shown
// ("#N/A"); texts unchanged.
#pragma once

#include <map>
#include <string>
#include <utility>

namespace suite {

struct Worksheet {
    // The used range, rows and columns from 1; all 0 for a sheet without any cell.
    int firstRow = 0, lastRow = 0, firstCol = 0, lastCol = 0;
    std::map<std::pair<int, int>, std::string> cells;  // (row, column) -> text; empty cells left out

    std::string Text(int row, int col) const;
    bool Empty() const { return lastRow == 0; }
    // Stores a cell and widens the used range; empty texts are not stored.
    void Put(int row, int col, const std::string& text);
};

// Reads the first worksheet. Throws suite::Error naming the file (its name, not its folder) and
// why, when the file is missing, unreadable or not a workbook of a known kind.
Worksheet ReadFirstWorksheet(const std::string& path);

// ---- what the readers share ----
// The shortest decimal text that reads back as the same number, without exponent for everyday
// magnitudes.
std::string SpreadsheetNumberText(double value);
// A serial day number as a date ("yyyy-mm-dd"), with the time of day when asked; the 1904 date
// system when the workbook says so. Serial 60 of the 1900 system is the day 1900-02-29 that
// spreadsheets count, serials below it count from 1899-12-31.
std::string SerialDateText(double serial, bool date1904, bool withTime);
// Whether a number format code shows a date (1), only a time of day (2), a date with its time
// (3) or neither (0).
int DateFormatKind(const std::string& formatCode);

Worksheet ReadXlsx(const std::string& path, const std::string& name);
Worksheet ReadXls(const std::string& path, const std::string& name);
Worksheet ReadDelimited(const std::string& path, const std::string& name);

}  // namespace suite
