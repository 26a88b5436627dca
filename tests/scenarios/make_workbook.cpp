// Writes the workbook a console script imports: make_workbook ROWS.tsv OUT.xlsx. Each line of the
// text file is one worksheet row from A1 on; numbers and yyyy-mm-dd dates become numbers and
// dates, everything else text.
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "support/workbooks.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_workbook ROWS.tsv OUT.xlsx\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << "cannot read " << argv[1] << "\n";
        return 1;
    }
    std::vector<std::string> rows;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        rows.push_back(line);
    }
    try {
        testsupport::WriteXlsxRows(argv[2], rows);
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}
