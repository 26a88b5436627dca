// How a summary keeps its work tables on the account's engine. The summary asks the engine once,
// when it chooses its path (summary_paths.h), and hands this on: nothing after that asks again.
#pragma once

#include <string>

#include "suite/db/database.h"

namespace balance {

class WorkTables {
public:
    // `server`: an account on a database server, whose code columns fold every value they compare
    // or hash (its case-insensitive code type); else a file account.
    explicit WorkTables(bool server) : server_(server) {}

    // Where codes fold per value, many rows are grouped on a code's plain lower case first (`fold`)
    // and folded once per group.
    bool FoldsCodes() const { return server_; }
    // " primary key" for the item code of a work table the run fills with each item once, where the
    // key's index is cheap; none where the code's type folds every value the index compares.
    std::string ItemCodeKey() const;
    // The statement that empties the run's temporary table `name`. The server keeps a deleted row's
    // space in a temporary table until the session ends: a kept session would read more at each run.
    std::string Empty(const std::string& name) const;
    // Deletes the rows of `user` from the work table `table` (its user column cuser, indexed first).
    // On a file account whose table holds no other user's rows the table is emptied whole, which the
    // engine does page by page rather than row by row and index entry by index entry.
    void DeleteUserRows(suite::Connection& conn, const std::string& table, const std::string& user) const;

private:
    bool server_;
};

}  // namespace balance
