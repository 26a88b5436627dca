// A table page (html_table.h) written to its file row by row as the rows are read: the page's
// frame (title, items, caption rows; not its body) when the file opens, each body row as it
// comes, the totals, items and notes at the end. What is held stays one row, however long the
// list.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "suite/files/html_table.h"

namespace suite {

class TableWriter {
public:
    virtual ~TableWriter() = default;
    virtual void Row(const TableRow& row) = 0;
    // The rows from here to the next call print on one page where they fit.
    virtual void StartGroup() {}
    // The foot rows, foot items and notes of the page; the file is complete after it.
    virtual void Finish(const TablePage& page) = 0;
};

// The HTML page for paper (RenderHtmlPage); throws suite::Error when the file cannot be written.
std::unique_ptr<TableWriter> OpenHtmlWriter(const TablePage& frame, const std::filesystem::path& path);
// The .xlsx workbook (WriteWorkbook), its rows written out as they come.
std::unique_ptr<TableWriter> OpenWorkbookWriter(const TablePage& frame, const std::filesystem::path& path,
                                                const std::string& sheetName);

}  // namespace suite
