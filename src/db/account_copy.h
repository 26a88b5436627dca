// Moving an account of database files onto a database server.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace db {

// What a copy did: the tables in the order copied, with their rows.
struct CopiedTable {
    std::string table;
    long long rows = 0;
};
struct CopyReport {
    std::vector<std::string> upgraded;  // what upgrading the source changed
    std::vector<CopiedTable> tables;
    // What the file holds that this program does not define, left behind, as the file names it:
    // tables ("hxsystem.name" outside the account's own file), and columns ("table.column").
    std::vector<std::string> leftOutTables, leftOutColumns;
    long long Rows() const;
    // The line that tells the copy into folder `to`: the tables and rows copied, and what was left
    // behind, named (escaped: the names come from the file).
    std::string Summary(const std::string& to) const;
};

// Told while a table is copied (`done` false, every so many rows) and once it is whole.
using CopyProgress = std::function<void(const std::string& table, long long rows, bool done)>;

// Copies the account in folder `from` (its four database files) into the empty server database
// `server` with every row and row version, and makes folder `to` name it (account.server). The
// server's tables, indexes and views are this program's own, made as for a new account, and the
// tables it makes later (project classes) by the same definitions: no statement is taken from the
// file, which any station of the account can rewrite. A table or column of the file this program
// does not define is left behind and named in `report`. The rows keep their keys and row versions,
// and the next row version follows the copied ones. Each table's rows are read as they come and
// loaded in bulk, so memory stays the same whatever the account's size; the source is read as one
// state, its writers held off meanwhile. At the end each table's rows on the server are counted
// against those read. One transaction on the server: on failure nothing is left there, and `err`
// names the table and why (escaped: it may quote the file's names and values). Refuses (false,
// `err` says why) when `from` holds no account of files, `to` holds an account already or may not
// name a new one (suite::NewAccountFolderRefusal), or the server database holds one. An account an earlier program made is upgraded first
// (db::UpgradeAccount); `report` (when given) says what that changed and what was copied.
bool CopyAccountToServer(const std::string& from, const std::string& server, const std::string& to, std::string& err,
                         CopyReport* report = nullptr, const CopyProgress& progress = {});

}  // namespace db
