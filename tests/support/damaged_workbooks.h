// Damaged copies of real workbooks, made with a fixed seed so that every run makes the same ones:
// files cut short, bytes changed, lengths and counts that lie (in the compound file's header, its
// directory, the workbook's records, the zip package's headers), chains of sectors that loop, share
// a sector or run past the file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct DamagedCopy {
    std::string what;   // the damage, for a failure's message
    std::string bytes;
    // Whether the copy is still the same workbook where it is read at all (cut short, a chain or
    // a length that lies): a read must then give the original's cells. A changed byte may change a
    // cell's text and be read as the file now says.
    bool readAsOriginal = true;
};

// Damaged copies of an old binary workbook (a compound file holding a workbook stream).
std::vector<DamagedCopy> DamagedXlsCopies(const std::string& original, uint32_t seed);
// Damaged copies of an .xlsx package.
std::vector<DamagedCopy> DamagedXlsxCopies(const std::string& original, uint32_t seed);

}  // namespace testsupport
