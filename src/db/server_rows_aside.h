// Rows that a server account's balance summary reads aside, on a session of its own while its own
// session selects the lines (suite::AsideRead), and hands back to a statement of that session as
// one array per column. The values travel as the server writes them, so the statement gets the
// very numbers the select made.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "suite/db/aside_read.h"
#include "suite/db/database.h"

namespace db {

class ServerRowsAside {
public:
    struct Column {
        std::string name;
        std::string type;  // as the server names it
    };
    // A select read in ranges of a table's rows by their place (their pages), each range on a
    // session of its own: the select gives sums (NUMERIC) per key, its first column, of the rows
    // whose place lies in [?, ?) (two tid values bound), and the ranges' sums of a key are added.
    // The ranges read one instant of the account (the first range's), so that a row changed
    // meanwhile, its new version placed in another range, is counted once.
    struct Ranges {
        std::string table;
        int count = 0;  // 0: as many as the table's rows are worth (RangesFor)
    };
    // Starts reading `select`, whose result has `columns`, aside (the caller asked
    // suite::CanReadAsideOnServer).
    ServerRowsAside(suite::Connection& conn, const std::string& select, std::vector<Column> columns);
    // The same in `ranges`: as many sessions as ranges (RangeCount).
    ServerRowsAside(suite::Connection& conn, const std::string& select, std::vector<Column> columns,
                    const Ranges& ranges);
    // A subquery of the rows read, its columns named and typed as given.
    std::string Source() const;
    // The values Source binds, in its order: the rows read aside, or read on the caller's
    // connection when the read aside failed (no session to be had, say). Ranges give each key
    // once, in the order first met, with the sum of its ranges' values; where a range failed aside
    // or a value is no plain decimal the sums are read in one pass on the caller's connection.
    // Waits for them the first time; the same values each time.
    const suite::Params& Values();
    // Whether Values would wait for a read aside.
    bool Waits() const;
    // The reads aside, one a range.
    std::size_t RangeCount() const { return reads_.size(); }

    // Each column's values of a read's rows, by column, then row (none for NULL).
    using ColumnValues = std::vector<std::vector<std::optional<std::string>>>;
    // A read's rows; `aside` false where a range was not read at the ranges' instant.
    struct RowsRead {
        ColumnValues values;
        bool aside = true;
    };

private:
    suite::Connection& conn_;
    std::vector<Column> columns_;
    std::string select_;  // each column as the server's text
    std::vector<suite::AsideRead<RowsRead>> reads_;
    std::optional<suite::Params> values_;
};

}  // namespace db
