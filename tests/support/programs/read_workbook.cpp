// Reads a workbook as the import does and says what came of it, so that a test can measure the
// reading in a process of its own.
//   read_workbook FILE   prints "rows N" or the refusal; exit 0 when read, 1 when refused
#include <iostream>

#include "suite/base/error.h"
#include "suite/files/spreadsheet.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: read_workbook FILE\n";
        return 2;
    }
    try {
        const suite::Worksheet sheet = suite::ReadFirstWorksheet(argv[1]);
        std::cout << "rows " << sheet.lastRow << "\n";
        return 0;
    } catch (const suite::Error& e) {
        std::cout << e.what() << "\n";
        return 1;
    }
}
