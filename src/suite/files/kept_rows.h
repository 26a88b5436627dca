// Table rows kept aside in a temporary file while a list is read, and read back in order once the
// whole list is known (what its columns hold decides how its sheet is laid out): what is held in
// memory stays one row, however long the list.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "suite/files/html_table.h"

namespace suite {

class KeptRows {
public:
    // Throws suite::Error when no temporary file can be made.
    KeptRows();
    ~KeptRows();
    KeptRows(const KeptRows&) = delete;
    KeptRows& operator=(const KeptRows&) = delete;

    // Throws suite::Error when the file cannot take the row.
    void Put(const TableRow& row);
    // Calls `each` with every row kept, from the first; throws suite::Error when they cannot be read.
    void Each(const std::function<void(const TableRow&)>& each);
    long Count() const { return count_; }

private:
    std::FILE* file_ = nullptr;
    long count_ = 0;
};

}  // namespace suite
