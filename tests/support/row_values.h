// A row of one table set column by column and inserted with parameters, so that the builders of
// plans, quotas and documents write the same statement on the embedded engine and on a server.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "suite/db/database.h"

namespace testsupport {

class RowValues {
public:
    // Sets the column, replacing a value set before (names compared without case).
    void Set(const std::string& column, suite::Param value);
    // The same for a typed text where an empty text means the column is left NULL.
    void SetText(const std::string& column, const std::string& text);
    // The value set for the column, or nullptr.
    const suite::Param* Find(const std::string& column) const;
    void InsertInto(suite::Connection& db, const std::string& table) const;

private:
    std::vector<std::pair<std::string, suite::Param>> columns_;
};

// A typed text as a value: NULL for an empty text.
suite::Param TextOrNull(const std::string& text);

// The next free key of `column` in `table`: one past the largest, 1 for an empty table.
long long NextKey(suite::Connection& db, const std::string& table, const std::string& column);

}  // namespace testsupport
