// The number formats of the old binary format's cells, which the FreeXL library reads past: the
// compound file's workbook stream, its formats and cell styles, and the first sheet's number
// cells.
#pragma once

#include <map>
#include <string>
#include <utility>

namespace suite {

// (row, column) from 1 -> the format code of each number cell of the first sheet whose format
// can fix its digits (custom formats, and the built-in "0", "0.00", "#,##0", "#,##0.00"). Empty
// for a file whose parts cannot be read: its numbers then read as General shows them.
std::map<std::pair<int, int>, std::string> XlsNumberFormats(const std::string& path);

}  // namespace suite
