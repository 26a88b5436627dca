#include "db/account_copy.h"

#include <filesystem>
#include <optional>
#include <set>
#include <stdexcept>

#include "db/account_upgrade.h"
#include "db/schema.h"
#include "suite/base/number_format.h"
#include "suite/base/text.h"
#include "suite/base/text_encoding.h"
#include "suite/db/account_folder.h"
#include "suite/db/database.h"
#include "suite/db/server_schema.h"
#include "suite/db/suite_schema.h"
#include "suite/db/sql_text.h"

namespace db {
namespace {

namespace fs = std::filesystem;

using suite::Lower;

std::string Qualified(const std::string& schema, const std::string& table) {
    return schema == "main" ? table : schema + "." + table;
}

// The names of the tables of one schema of the file account; the statements the file keeps for
// them are not read: any station of a file account can rewrite them. The engine's own index tables
// (the plan codes' full-text table and the tables under it) are not the server's: a server account
// indexes the codes its own way.
std::vector<std::string> TableNamesOf(suite::Connection& files, const std::string& schema) {
    suite::FileEngineStatements catalogue(files);
    std::vector<std::string> names;
    suite::Recordset rs = files.Query("SELECT m.name FROM " + schema + ".sqlite_master m JOIN pragma_table_list t ON t.schema = ?"
                                      " AND t.name = m.name WHERE m.type = 'table' AND t.type = 'table' AND m.name NOT LIKE 'sqlite%'"
                                      " ORDER BY m.name",
                                      {schema});
    for (; !rs.Eof(); rs.MoveNext()) names.push_back(rs.Text("name"));
    return names;
}

// A table this program makes after the account's schema: a project class's projects.
bool MadeByTheProgramLater(suite::Connection& server, const std::string& schema, const std::string& name) {
    constexpr std::string_view kProjects = "fitemss";
    const std::string lower = Lower(name);
    if (schema != "main" || lower.rfind(kProjects, 0) != 0) return false;
    const std::string classCode = name.substr(kProjects.size());
    if (!suite::IsProjectClassCode(classCode)) return false;
    suite::CreateProjectClassTable(server, classCode);
    return true;
}

std::set<std::string> ServerTables(suite::Connection& server, const std::string& schema) {
    std::set<std::string> names;
    suite::Recordset rs = server.Query("SELECT tablename FROM pg_tables WHERE schemaname = ?", {schema});
    for (; !rs.Eof(); rs.MoveNext()) names.insert(rs.Text("tablename"));
    return names;
}

std::set<std::string> ServerColumns(suite::Connection& server, const std::string& schema, const std::string& name) {
    std::set<std::string> names;
    suite::Recordset rs = server.Query(
        "SELECT column_name FROM information_schema.columns WHERE table_schema = ? AND table_name = ?",
        {schema, Lower(name)});
    for (; !rs.Eof(); rs.MoveNext()) names.insert(rs.Text("column_name"));
    return names;
}

constexpr long long kToldEvery = 100000;

// A table's failure found after its copy names it.
class TableFailed : public std::runtime_error {
public:
    TableFailed(const std::string& table, const std::string& why) : std::runtime_error("表 " + table + ": " + why) {}
};

// A table of at least this many rows is loaded without its indexes and triggers.
constexpr long long kLoadedBare = 20000;

// Rows loaded into a table's indexes one by one cost several times the indexes made once the rows
// are in: a large table's indexes other than its key's are made again after its load, and its
// triggers (keys and row versions given on insert: the rows bring theirs) rest meanwhile. All in
// the copy's transaction.
class BareLoad {
public:
    BareLoad(suite::Connection& server, const std::string& schema, const std::string& table, const std::string& name)
        : server_(server), table_(table) {
        suite::Recordset indexes = server.Query(
            "SELECT indexname, indexdef FROM pg_indexes i WHERE schemaname = ? AND tablename = ? AND NOT EXISTS "
            "(SELECT 1 FROM pg_constraint c WHERE c.conname = i.indexname AND c.connamespace = "
            "(SELECT oid FROM pg_namespace WHERE nspname = i.schemaname))",
            {schema, Lower(name)});
        for (; !indexes.Eof(); indexes.MoveNext()) {
            made_.push_back(indexes.Text("indexdef"));
            server.ExecuteScript("DROP INDEX " + suite::QuoteIdent(schema) + "." +
                                 suite::QuoteIdent(indexes.Text("indexname")));
        }
        server.ExecuteScript("ALTER TABLE " + table_ + " DISABLE TRIGGER USER");
    }
    void Done() {
        server_.ExecuteScript("ALTER TABLE " + table_ + " ENABLE TRIGGER USER");
        for (const std::string& index : made_) server_.ExecuteScript(index);
    }

private:
    suite::Connection& server_;
    std::string table_;
    std::vector<std::string> made_;
};

// The table's rows as they are read, into the server's bulk load; the rows read. Only the columns
// the server's table has are read: a column the file has besides is named in `leftOut`.
long long CopyRows(suite::Connection& files, suite::Connection& server, const std::string& serverSchema,
                   const std::string& name, const std::string& table, std::vector<std::string>& leftOut,
                   const CopyProgress& progress) {
    const std::set<std::string> known = ServerColumns(server, serverSchema, name);
    std::vector<std::string> columns;
    std::string read;
    for (const suite::FieldInfo& f : files.ReadRows("SELECT * FROM " + table + " LIMIT 0", {}, {}, {})) {
        const std::string column = Lower(f.name);
        if (!known.count(column)) {
            leftOut.push_back(table + "." + f.name);
            continue;
        }
        columns.push_back(column);
        read += (read.empty() ? "" : ", ") + suite::QuoteIdent(column);
    }
    if (columns.empty()) throw std::runtime_error("没有本程序认识的列");
    std::optional<BareLoad> bare;
    if (files.Scalar("SELECT count(*) FROM " + table)->Int() >= kLoadedBare) bare.emplace(server, serverSchema, table, name);
    long long rows = 0;
    const long long loaded = server.CopyIn(table, columns, [&](suite::CopyRowWriter& out) {
        files.ReadRows("SELECT " + read + " FROM " + table, {}, {}, [&](const suite::SqlRow& row) {
            for (int i = 0; i < row.Size(); ++i) {
                if (row.Kind(i) == suite::FieldValue::Kind::Null) out.Null();
                else out.Value(row.Text(i));
            }
            out.EndRow();
            if (++rows % kToldEvery == 0 && progress) progress(table, rows, false);
        });
    });
    if (loaded != rows)
        throw std::runtime_error("读出 " + std::to_string(rows) + " 行, 服务器装入 " + std::to_string(loaded) + " 行");
    if (bare) bare->Done();
    if (progress) progress(table, rows, true);
    return rows;
}

// Every table copied holds on the server the rows read from it.
void CheckRowCounts(suite::Connection& server, const std::vector<CopiedTable>& tables) {
    for (const CopiedTable& t : tables) {
        const long long there = server.Scalar("SELECT count(*) FROM " + t.table)->Int();
        if (there != t.rows)
            throw TableFailed(t.table, "读出 " + std::to_string(t.rows) + " 行, 服务器上有 " + std::to_string(there) + " 行");
    }
}

// The source's pages are read once each: a small page cache per database file.
void SmallPageCaches(suite::Connection& files, const std::vector<std::string>& schemas) {
    suite::FileEngineStatements engine(files);
    for (const std::string& schema : schemas) files.ExecuteScript("PRAGMA " + schema + ".cache_size=-2000;");
}

}  // namespace

long long CopyReport::Rows() const {
    long long rows = 0;
    for (const CopiedTable& t : tables) rows += t.rows;
    return rows;
}

namespace {

std::string NamesText(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names) out += (out.empty() ? "" : ", ") + suite::EscapedText(name);
    return out;
}

}  // namespace

std::string CopyReport::Summary(const std::string& to) const {
    const bool whole = leftOutTables.empty() && leftOutColumns.empty();
    std::string text = std::string(whole ? "账套已复制到数据库服务器: " : "账套已复制到数据库服务器, 但未全部复制: ") +
                       suite::EscapedText(to) + " (" + std::to_string(tables.size()) + " 张表, 共 " +
                       suite::ApplyNumberFormat(std::to_string(Rows()), "#,##0") + " 行, 每张表的行数已核对)";
    if (!leftOutTables.empty())
        text += "; 本程序不认识的 " + std::to_string(leftOutTables.size()) + " 张表未复制: " + NamesText(leftOutTables);
    if (!leftOutColumns.empty())
        text += "; 本程序不认识的 " + std::to_string(leftOutColumns.size()) + " 列未复制: " + NamesText(leftOutColumns);
    return text;
}

namespace {

// Why an account cannot be copied from `from` into the folder `to`; empty text when it can.
std::string CopyRefusal(const std::string& from, const std::string& to) {
    std::error_code ec;
    if (!fs::exists(fs::path(from) / "account.db", ec)) return "账套不存在: " + from;
    if (std::string refusal = suite::NewAccountFolderRefusal(to); !refusal.empty()) return refusal;
    if (suite::AccountFolderHoldsAccount(to)) return "账套已存在, 不能覆盖: " + to;
    return {};
}

// Every table of the source's schemas that the server has too, row by row; `table` names the one
// being copied, for a failure's words.
void CopyTables(suite::Connection& files, suite::Connection& conn, const std::vector<std::string>& schemas,
                CopyReport& done, std::string& table, const CopyProgress& progress) {
    for (const std::string& schema : schemas) {
        const std::string serverSchema = schema == "main" ? "public" : schema;
        const std::set<std::string> made = ServerTables(conn, serverSchema);
        for (const std::string& name : TableNamesOf(files, schema)) {
            table = Qualified(schema, name);
            // The server's tables are this program's own; a table it does not know stays behind.
            if (!made.count(Lower(name)) && !MadeByTheProgramLater(conn, schema, name)) {
                done.leftOutTables.push_back(table);
                continue;
            }
            done.tables.push_back({table, CopyRows(files, conn, serverSchema, name, table, done.leftOutColumns, progress)});
        }
    }
}

}  // namespace

bool CopyAccountToServer(const std::string& from, const std::string& server, const std::string& to, std::string& err,
                         CopyReport* report, const CopyProgress& progress) {
    err = CopyRefusal(from, to);
    if (!err.empty()) return false;
    std::error_code ec;
    suite::ConnectionText source = suite::ConnectionText::ForFolder(from, "001");
    suite::ConnectionText target;
    target.server = server;
    target.accId = source.accId;
    const std::vector<std::string> schemas = {"main", "hxsystem", "q9workflow", source.MetaSchema()};
    CopyReport done;
    std::string table;  // the one being copied
    suite::Connection files, conn;
    try {
        files.Open(source.ToString());
        // The copy is made with this program's schema: the rows must be of its version too.
        done.upgraded = UpgradeNotices(UpgradeAccount(files));
        conn.Open(target.ToString());  // refuses a text with a password in it
        if (suite::ServerHoldsAccount(conn)) {
            if (report) *report = std::move(done);
            err = "服务器上的数据库已有账套, 不能覆盖";
            return false;
        }
        SmallPageCaches(files, schemas);
        // One state of the source: no station writes to it while it is read.
        files.BeginTrans();
        conn.BeginTrans();
        CreateSchema(conn);
        // Rows keep the row versions they have: the triggers that give new ones rest meanwhile.
        suite::KeepServerRowVersions(conn);
        CopyTables(files, conn, schemas, done, table, progress);
        table.clear();
        auto version = files.Scalar("SELECT v FROM qv_rowversion WHERE id = 1");
        suite::SetServerRowVersion(conn, version ? version->Int() : 0);
        CheckRowCounts(conn, done.tables);
        files.RollbackTrans();  // it only read
        conn.CommitTrans();
    } catch (const std::exception& e) {
        // Names and values quoted from the file are drawn escaped: they may hold control characters.
        err = suite::EscapedText(std::string("账套复制失败, 服务器上未留下任何内容: ") + (table.empty() ? "" : "表 " + table + ": ") +
                                     e.what(),
                                 true);
        for (suite::Connection* c : {&conn, &files}) {
            try {
                if (c->InTransaction()) c->RollbackTrans();
            } catch (const std::exception&) {
                // The server drops the transaction with the connection anyway; the file's reader ends with it.
            }
        }
        if (report) *report = std::move(done);
        return false;
    }
    if (report) *report = std::move(done);
    fs::create_directories(to, ec);
    if (ec) {
        err = "账套已复制到数据库服务器, 但不能建立账套目录 " + to + ": " + ec.message();
        return false;
    }
    return suite::WriteAccountServerFile(to, target, err);
}

}  // namespace db
