/*
 * Keeps upgrade notices as rows of one table: each sentence is inserted with bshown 0, and the
 * flag turns to 1 once the sentence has been shown. The create function must have run on the
 * account first, since the other two name the table without checking for it.
 */
#include "db/upgrade_notices.h"

namespace db {
namespace {

constexpr const char* kNoticeTable = R"sql(
CREATE TABLE qv_upgradenotice (
    id INTEGER NOT NULL PRIMARY KEY,
    iversion INTEGER NOT NULL,
    cnotice TEXT NOT NULL,
    bshown INTEGER NOT NULL DEFAULT 0
);
)sql";

}  // namespace

void CreateUpgradeNoticeTable(suite::Connection& conn) {
    if (conn.RelationColumns("qv_upgradenotice").empty()) conn.ExecuteScript(kNoticeTable);
}

void KeepUpgradeNotices(suite::Connection& conn, int version, const std::vector<std::string>& sentences) {
    // MAX over an empty table is NULL, so the first id is 0 + 1 = 1; after a highest id of 7 the
    // next sentence gets 8. Ids thus follow the list's order, which the reading by id relies on.
    for (const std::string& sentence : sentences)
        conn.Execute("INSERT INTO qv_upgradenotice (id, iversion, cnotice, bshown)"
                     " SELECT COALESCE(MAX(id), 0) + 1, ?, ?, 0 FROM qv_upgradenotice",
                     {static_cast<long long>(version), sentence});
}

void ShowKeptUpgradeNotices(suite::Connection& conn, const std::function<void(const std::string&)>& show) {
    suite::Recordset rs = conn.Query("SELECT id, cnotice FROM qv_upgradenotice WHERE bshown = 0 ORDER BY id");
    for (; !rs.Eof(); rs.MoveNext()) {
        show(rs.Text("cnotice"));
        conn.Execute("UPDATE qv_upgradenotice SET bshown = 1 WHERE id = ?", {rs.Field("id").Int()});
    }
}

}  // namespace db
