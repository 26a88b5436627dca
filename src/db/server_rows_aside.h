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
    // Starts reading `select`, whose result has `columns`, aside (the caller asked
    // suite::CanReadAsideOnServer).
    ServerRowsAside(suite::Connection& conn, const std::string& select, std::vector<Column> columns);
    // A subquery of the rows read, its columns named and typed as given.
    std::string Source() const;
    // The values Source binds, in its order: the rows read aside, or read on the caller's
    // connection when the read aside failed (no session to be had, say). Waits for them the first
    // time; the same values each time.
    const suite::Params& Values();
    // Whether Values would wait for the read aside.
    bool Waits() const { return !values_ && !read_.Ended(); }

private:
    suite::Connection& conn_;
    std::vector<Column> columns_;
    suite::AsideRead<std::vector<std::string>> read_;
    std::optional<suite::Params> values_;
};

}  // namespace db
