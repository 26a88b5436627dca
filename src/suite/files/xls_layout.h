// What the FreeXL library does not tell of the old binary format's cells, and what it trusts
// without checking: the compound file's workbook stream, its formats and cell styles, the first
// sheet's number cells, and whether the stream's sheets hold one range record each.
#pragma once

#include <map>
#include <string>
#include <utility>

namespace suite {

struct XlsLayout {
    // The workbook stream contradicts itself where FreeXL trusts it (a sheet with two range
    // records): refused before the library reads it, which it could not do safely.
    bool damaged = false;
    // (row, column) from 1 -> the format code of each number cell of the first sheet whose format
    // can fix its digits (custom formats, and the built-in "0", "0.00", "#,##0", "#,##0.00").
    // Empty for a file whose parts cannot be read: its numbers then read as General shows them.
    std::map<std::pair<int, int>, std::string> formats;
};

XlsLayout ReadXlsLayout(const std::string& path);

}  // namespace suite
