#include "support/table_snapshot.h"

#include <algorithm>
#include <vector>

namespace testsupport {

std::string TableSnapshot(suite::Connection& db) {
    const char* tablesSql = db.GetDialect() == suite::Dialect::Server
                                ? "select table_name from information_schema.tables where table_schema = "
                                  "current_schema() and table_type = 'BASE TABLE' order by table_name"
                                : "select name from sqlite_master where type = 'table' order by name";
    std::string snapshot;
    const suite::Recordset tables = db.Query(tablesSql);
    for (const auto& table : tables.Rows()) {
        std::vector<std::string> rows;
        const suite::Recordset stored = db.Query("select * from \"" + table[0].Text() + "\"");
        for (const auto& row : stored.Rows()) {
            std::string text;
            for (const auto& value : row) text += (value.IsNull() ? std::string("-") : value.Text()) + "|";
            rows.push_back(text);
        }
        std::sort(rows.begin(), rows.end());
        snapshot += "[" + table[0].Text() + "]\n";
        for (const std::string& row : rows) snapshot += row + "\n";
    }
    return snapshot;
}

}  // namespace testsupport
