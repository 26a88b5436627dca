/*
 * Flattens the rows of an account's tables into one text, so that two calls can be compared. The
 * dialect's catalogue query gives the table names, then each table is read whole and its sorted
 * rows are added under its name.
 */
#include "support/table_snapshot.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace testsupport {

std::string TableSnapshot(suite::Connection& db) {
    const bool server = db.GetDialect() == suite::Dialect::Server;
    // The account's own tables: not the engine's tables under its full-text index, whose pages
    // differ with the order of the changes that led to the same rows.
    const char* tablesSql = server ? "select table_name from information_schema.tables where table_schema = "
                                     "current_schema() and table_type = 'BASE TABLE' order by table_name"
                                   : "select name from pragma_table_list where schema = 'main' and type = 'table'"
                                     " and name not like 'sqlite%' order by name";
    std::string snapshot;
    // Optional, so that it exists on the embedded engine alone and ends before the account's
    // tables are read.
    std::optional<suite::FileEngineStatements> catalogue;
    if (!server) catalogue.emplace(db);
    const suite::Recordset tables = db.Query(tablesSql);
    catalogue.reset();
    for (const auto& table : tables.Rows()) {
        std::vector<std::string> rows;
        const suite::Recordset stored = db.Query("select * from \"" + table[0].Text() + "\"");
        for (const auto& row : stored.Rows()) {
            std::string text;
            // NULL and an empty text stay apart: the row (1, NULL, '') becomes "1|-||".
            for (const auto& value : row) text += (value.IsNull() ? std::string("-") : value.Text()) + "|";
            rows.push_back(text);
        }
        // The select has no order of its own; duplicate rows remain as repeated lines.
        std::sort(rows.begin(), rows.end());
        snapshot += "[" + table[0].Text() + "]\n";
        for (const std::string& row : rows) snapshot += row + "\n";
    }
    return snapshot;
}

}  // namespace testsupport
