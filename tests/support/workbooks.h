// Workbooks the tests write for the import: an .xlsx of one sheet from a table of cells.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// A folder of its own for one test, removed with it.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    std::filesystem::path File(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

struct SheetCell {
    enum Kind { Text, Number, Date, Bool, Formula };
    SheetCell(int r, int c, std::string t, Kind k = Text, std::string f = {})
        : row(r), col(c), text(std::move(t)), kind(k), format(std::move(f)) {}
    int row = 0;  // from 0, as the writer counts
    int col = 0;
    std::string text;        // Text; Number as digits; Date "yyyy-mm-dd"; Bool "1"/"0"; Formula "=…"
    Kind kind = Text;
    std::string format;      // number format; empty: General
};

// Writes the cells into the first sheet; throws std::runtime_error when the file cannot be made.
void WriteXlsx(const std::filesystem::path& file, const std::vector<SheetCell>& cells);

// Rows of tab-separated texts from (firstRow, firstCol) on; a text that is a plain number (no
// leading zero: "0201" stays a code) is
// written as a number, "yyyy-mm-dd" as a date in that format, everything else as text.
void WriteXlsxRows(const std::filesystem::path& file, const std::vector<std::string>& rows, int firstRow = 0,
                   int firstCol = 0);

}  // namespace testsupport
