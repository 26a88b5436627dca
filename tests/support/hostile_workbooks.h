// Workbooks made to hurt the import: a part that inflates to a gigabyte, a directory that lies
// about a part's size, a million rows, entities that expand. Written byte by byte, as no workbook
// writer would make them.
#pragma once

#include <filesystem>
#include <string>

namespace testsupport {

// One cell of `bytes` letters, deflated to about a thousandth of that.
void WriteInflatingWorkbook(const std::filesystem::path& file, size_t bytes);
// A small valid sheet whose directory says it inflates to 4 GB.
void WriteLyingDirectoryWorkbook(const std::filesystem::path& file);
// A small first sheet beside a second of empty rows that inflates to `bytes` bytes.
void WriteWorkbookBesideAnInflatingSheet(const std::filesystem::path& file, size_t bytes);
// A sheet of `rows` rows of one number each.
void WriteLongWorkbook(const std::filesystem::path& file, size_t rows);
// A sheet whose document type defines entities that expand to a gigabyte.
void WriteEntityWorkbook(const std::filesystem::path& file);
// A delimited file of `rows` lines "0101001,1".
void WriteLongCsv(const std::filesystem::path& file, size_t rows);

}  // namespace testsupport
