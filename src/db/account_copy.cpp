#include "db/account_copy.h"

#include <filesystem>
#include <set>

#include "db/account_upgrade.h"
#include "db/schema.h"
#include "suite/base/text.h"
#include "suite/db/account_folder.h"
#include "suite/db/database.h"
#include "suite/db/server_schema.h"
#include "suite/db/sql_text.h"

namespace db {
namespace {

namespace fs = std::filesystem;

using suite::Lower;

std::string Qualified(const std::string& schema, const std::string& table) {
    return schema == "main" ? table : schema + "." + table;
}

// The tables of one schema of the file account, with the statements that made them.
suite::Recordset TablesOf(suite::Connection& files, const std::string& schema) {
    return files.Query("SELECT name, sql FROM " + schema +
                       ".sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' ORDER BY name");
}

std::set<std::string> ServerTables(suite::Connection& server, const std::string& schema) {
    std::set<std::string> names;
    suite::Recordset rs = server.Query("SELECT tablename FROM pg_tables WHERE schemaname = ?", {schema});
    for (; !rs.Eof(); rs.MoveNext()) names.insert(rs.Text("tablename"));
    return names;
}

void CopyRows(suite::Connection& files, suite::Connection& server, const std::string& table) {
    suite::Recordset rows = files.Query("SELECT * FROM " + table);
    if (rows.IsEmpty()) return;
    std::string columns, marks;
    for (const suite::FieldInfo& f : rows.Fields()) {
        columns += (columns.empty() ? "\"" : ",\"") + Lower(f.name) + "\"";
        marks += marks.empty() ? "?" : ",?";
    }
    const std::string insert = "INSERT INTO " + table + " (" + columns + ") VALUES (" + marks + ")";
    for (; !rows.Eof(); rows.MoveNext()) {
        suite::Params values;
        for (int i = 0; i < rows.FieldCount(); ++i) {
            const suite::FieldValue& v = rows.Field(i);
            if (v.IsNull()) values.emplace_back(suite::Null{});
            else values.emplace_back(v.Text());
        }
        server.Execute(insert, values);
    }
}

}  // namespace

bool CopyAccountToServer(const std::string& from, const std::string& server, const std::string& to, std::string& err,
                         std::vector<std::string>* upgraded) {
    err.clear();
    std::error_code ec;
    if (!fs::exists(fs::path(from) / "account.db", ec)) {
        err = "账套不存在: " + from;
        return false;
    }
    if (suite::AccountFolderHoldsAccount(to)) {
        err = "账套已存在, 不能覆盖: " + to;
        return false;
    }
    suite::ConnectionText source = suite::ConnectionText::ForFolder(from, "001");
    suite::ConnectionText target;
    target.server = server;
    target.accId = source.accId;
    suite::Connection files, conn;
    try {
        files.Open(source.ToString());
        // The copy is made with this program's schema: the rows must be of its version too.
        std::vector<std::string> notices = UpgradeNotices(UpgradeAccount(files));
        if (upgraded) *upgraded = std::move(notices);
        conn.Open(target.ToString());  // refuses a text with a password in it
        if (suite::ServerHoldsAccount(conn)) {
            err = "服务器上的数据库已有账套, 不能覆盖";
            return false;
        }
        conn.BeginTrans();
        CreateSchema(conn);
        // Rows keep the row versions they have: the triggers that give new ones rest meanwhile.
        suite::KeepServerRowVersions(conn);
        for (const std::string& schema : {std::string("main"), std::string("hxsystem"), std::string("q9workflow"),
                                          source.MetaSchema()}) {
            const std::string serverSchema = schema == "main" ? "public" : schema;
            std::set<std::string> made = ServerTables(conn, serverSchema);
            for (suite::Recordset tables = TablesOf(files, schema); !tables.Eof(); tables.MoveNext()) {
                const std::string name = tables.Text("name");
                if (!made.count(Lower(name))) {
                    if (schema != "main") continue;  // the attached databases hold only the suite's own tables
                    conn.ExecuteScript(tables.Text("sql"));
                }
                CopyRows(files, conn, Qualified(schema, name));
            }
        }
        auto version = files.Scalar("SELECT v FROM qv_rowversion WHERE id = 1");
        suite::SetServerRowVersion(conn, version ? version->Int() : 0);
        conn.CommitTrans();
    } catch (const std::exception& e) {
        err = std::string("账套复制失败: ") + e.what();
        try {
            if (conn.InTransaction()) conn.RollbackTrans();
        } catch (const std::exception&) {
            // The server drops the transaction with the connection anyway.
        }
        return false;
    }
    fs::create_directories(to, ec);
    if (ec) {
        err = "不能建立账套目录 " + to + ": " + ec.message();
        return false;
    }
    return suite::WriteAccountServerFile(to, target, err);
}

}  // namespace db
