// What the FreeXL library does not tell of the old binary format's cells, and what it trusts
// without checking: the compound file's workbook stream, its formats and cell styles, the first
// sheet's number and formula cells, whether the stream's sheets hold one range record each, and
// whether the file is a workbook protected by a password.
#pragma once

#include <map>
#include <set>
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
    // Protected by a password: a workbook stream that says it is encrypted, or a compound file
    // that holds an encrypted package (.xlsx) in place of a workbook.
    bool encrypted = false;
    // (row, column) from 1 of the first sheet's formulas that store no result, as far as the
    // record tells: one its writer asks to calculate on open, a text result whose text never
    // follows, an empty text for an expression that gives only a number (=12*3 of a script).
    std::set<std::pair<int, int>> formulasWithoutResult;
    // Those of them whose expression may give a text that the record kept only as the number 0
    // (with no text after it): the sheet shows a text the file does not hold.
    std::set<std::pair<int, int>> formulaTextsNotKept;
    // (row, column) from 1 -> the result each other formula of the first sheet stores, as the
    // sheet shows it: the library reads no formula's result.
    std::map<std::pair<int, int>, std::string> formulaTexts;
};

XlsLayout ReadXlsLayout(const std::string& path);

}  // namespace suite
