/*
 * Builds .xlsx workbooks with libxlsxwriter and supplies temporary folders to hold them.
 * Tab-separated rows are first sorted into typed cells, then go through the same cell writer that
 * callers can use directly with their own kinds and formats. The file is complete only once that
 * writer returns, because the library assembles it on close.
 */
#include "support/workbooks.h"

#include <xlsxwriter.h>

#include <stdlib.h>

#include <cstdlib>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace testsupport {

ScratchFolder::ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "plenmor_scratch_XXXXXX").string();
    // mkdtemp replaces the X's in place, so the path is copied only after the call.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a scratch folder");
    path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    // With an error_code, a failed removal is reported rather than thrown; an exception leaving a
    // destructor would end the process.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void WriteXlsx(const std::filesystem::path& file, const std::vector<SheetCell>& cells) {
    lxw_workbook* book = workbook_new(file.string().c_str());
    if (!book) throw std::runtime_error("cannot create " + file.string());
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    for (const SheetCell& c : cells) {
        lxw_format* format = nullptr;
        if (!c.format.empty()) {
            format = workbook_add_format(book);
            format_set_num_format(format, c.format.c_str());
        }
        auto row = static_cast<lxw_row_t>(c.row);
        auto col = static_cast<lxw_col_t>(c.col);
        switch (c.kind) {
            case SheetCell::Text: worksheet_write_string(sheet, row, col, c.text.c_str(), format); break;
            case SheetCell::Number: worksheet_write_number(sheet, row, col, std::strtod(c.text.c_str(), nullptr), format); break;
            case SheetCell::Bool: worksheet_write_boolean(sheet, row, col, c.text == "1", format); break;
            case SheetCell::Formula: worksheet_write_formula(sheet, row, col, c.text.c_str(), format); break;
            case SheetCell::Date: {
                lxw_datetime dt{};
                dt.year = std::atoi(c.text.substr(0, 4).c_str());
                dt.month = std::atoi(c.text.substr(5, 2).c_str());
                dt.day = std::atoi(c.text.substr(8, 2).c_str());
                // "2024-03-05 14:30:15" has 19 characters, with the hour at 11, minute at 14 and
                // second at 17. Shorter text keeps the zeros from dt{}, so midnight.
                if (c.text.size() >= 19) {
                    dt.hour = std::atoi(c.text.substr(11, 2).c_str());
                    dt.min = std::atoi(c.text.substr(14, 2).c_str());
                    dt.sec = std::atof(c.text.substr(17, 2).c_str());
                }
                // A date is stored as a serial number, so without a date format it would show as a
                // plain number.
                if (!format) {
                    format = workbook_add_format(book);
                    format_set_num_format(format, "yyyy-mm-dd");
                }
                worksheet_write_datetime(sheet, row, col, &dt, format);
                break;
            }
        }
    }
    // Closing also frees the book with its sheet and formats, so none may be used afterwards.
    if (workbook_close(book) != LXW_NO_ERROR) throw std::runtime_error("cannot write " + file.string());
}

void WriteXlsxRows(const std::filesystem::path& file, const std::vector<std::string>& rows, int firstRow,
                   int firstCol) {
    static const std::regex number(R"(-?(0|[1-9]\d*)(\.\d+)?)"), date(R"(\d{4}-\d{2}-\d{2})");
    std::vector<SheetCell> cells;
    for (size_t r = 0; r < rows.size(); ++r) {
        std::stringstream in(rows[r]);
        int c = 0;
        for (std::string text; std::getline(in, text, '\t'); ++c) {
            // An empty text writes no cell but still advances c: "a\t\tb" puts b two columns after
            // a.
            if (text.empty()) continue;
            SheetCell cell(firstRow + static_cast<int>(r), firstCol + c, text);
            if (std::regex_match(text, number)) cell.kind = SheetCell::Number;
            else if (std::regex_match(text, date)) cell.kind = SheetCell::Date;
            cells.push_back(cell);
        }
    }
    WriteXlsx(file, cells);
}

}  // namespace testsupport
