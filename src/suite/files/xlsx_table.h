// A table page (html_table.h) written as an .xlsx workbook of one sheet: the title, the caption
// items, a blank row, then the caption rows and the body rows; a page without title and items
// starts with its caption rows. Numbers are written as numbers in their format, merged cells as
// merged ranges. Every column is as wide as the longest text it shows; the sheet prints with its
// text at 7 pt or more (suite/files/README.md).
#pragma once

#include <string>

#include "suite/files/html_table.h"

namespace suite {

// Throws suite::Error when the workbook cannot be written.
void WriteWorkbook(const TablePage& page, const std::string& path, const std::string& sheetName);

}  // namespace suite
