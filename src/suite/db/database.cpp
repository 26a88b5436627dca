#include "suite/db/database.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include "suite/base/heap_policy.h"
#include "suite/base/text.h"
#include "suite/db/page_memory.h"
#include "suite/db/pg_session.h"
#include "suite/db/sql_text.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <sstream>

namespace suite {
namespace {

// Every transaction of the process a number of its own.
unsigned long long NextTransactionId() {
    static std::atomic<unsigned long long> transactions{0};
    return ++transactions;
}

constexpr int kBusyTimeoutMs = 10000;
constexpr size_t kStatementCacheSize = 256;
// Page cache of the account database in KiB: the balance reads a large account several times
// over, and the default 2 MB cache sends most of those reads back to the file.
constexpr int kPageCacheKib = 32768;
// Pages in the write-ahead log before a commit copies them into the database file (the engine's own).
constexpr int kWalPagesBeforeCopy = 1000;

// A connection is used by one thread at a time, so the engine needs no lock of its own around
// every call; nor does it keep counts of its memory. Both locks cost a fifth of a large read.
void ConfigureEngineOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        sqlite3_config(SQLITE_CONFIG_MULTITHREAD);
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        KeepEnginePagesTogether();
    });
}

constexpr size_t kExactDigitsStored = 15;


int AdoTypeOf(const std::string& decl) {
    if (decl.empty()) return adEmpty;
    if (decl.find("INT") != std::string::npos) return adInteger;
    if (decl == "DATE") return adDate;
    if (decl.find("DATETIME") != std::string::npos || decl.find("TIMESTAMP") != std::string::npos)
        return adDBTimeStamp;
    if (decl.find("BOOL") != std::string::npos || decl == "BIT") return adBoolean;
    if (decl.find("GUID") != std::string::npos || decl.find("UNIQUEIDENTIFIER") != std::string::npos)
        return adGUID;
    if (decl.find("CHAR") != std::string::npos || decl.find("TEXT") != std::string::npos ||
        decl.find("CLOB") != std::string::npos)
        return adVarWChar;
    if (decl.find("BLOB") != std::string::npos || decl.find("BINARY") != std::string::npos)
        return adLongVarBinary;
    if (decl.find("NUMERIC") != std::string::npos || decl.find("DECIMAL") != std::string::npos ||
        decl.find("MONEY") != std::string::npos)
        return adNumeric;
    if (decl.find("REAL") != std::string::npos || decl.find("FLOA") != std::string::npos ||
        decl.find("DOUB") != std::string::npos)
        return adDouble;
    return adNumeric;
}

// Why a database file cannot be used, or empty text when it can. Only the file's entry is read:
// a descriptor of our own on a database file this process has open would drop the process's
// locks on it when closed, and another station could then write under a read. A file that is no
// database fails at its first read by the engine instead.
std::string UnusableFileCause(const std::string& file) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::file_status status = fs::status(file, ec);
    if (!fs::exists(status)) return "不存在";
    if (!fs::is_regular_file(status)) return "不是文件";
    if (fs::file_size(file, ec) == 0 || ec) return "为空";
    return {};
}

// The folder that holds an account's file, as the person named it ("." for a bare file name).
std::string FolderOf(const std::string& file) {
    std::string folder = std::filesystem::path(file).parent_path().string();
    return folder.empty() ? "." : folder;
}

// The engine makes its log and shared-memory files beside each database: an account whose folder
// this process may not write (its permissions, or a read-only mount) cannot be used at all. Asked
// for the process's effective user, as the engine's own attempt would be.
bool FolderWritable(const std::string& folder) {
    return faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

// The engine reports some full disks as a failed input or output (its shared-memory or log file
// could not grow, as when an account is opened on a full disk): the system's own number says which,
// and such a failure is numbered as the full disk it is.
int EngineNumber(sqlite3* db, int code) {
    if (db && (code & 0xff) == SQLITE_IOERR && sqlite3_system_errno(db) == ENOSPC) return SQLITE_FULL;
    return code;
}

// What a person is told for the failures that are no fault of the statement, by the embedded
// engine's numbers (the server's failures take them too).
std::string Explained(int code, const std::string& message) {
    if (code < 0) return message;  // the client's own numbers
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "数据库正忙: 其他站点正在写入, 等待超时, 请稍后再试 (" + message + ")";
        case SQLITE_FULL:
            return "账套所在磁盘已满, 数据未能写入 (" + message + ")";
        case SQLITE_READONLY:
            return "账套文件只读, 数据未能写入 (" + message + ")";
        default:
            return message;
    }
}

}  // namespace

bool FieldInfo::IsNumeric() const {
    switch (type) {
        case adSmallInt: case adInteger: case adDouble: case adDecimal: case adBigInt: case adNumeric:
            return true;
        default:
            return false;
    }
}

// ---- connection text ----------------------------------------------------------------------

ConnectionText ConnectionText::Parse(const std::string& text) {
    ConnectionText out;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ';')) {
        item = Trim(item);
        if (item.empty()) continue;
        size_t eq = item.find('=');
        if (eq == std::string::npos) throw Error(-1, "连接串格式错误");
        std::string key = Lower(Trim(item.substr(0, eq)));
        std::string value = Trim(item.substr(eq + 1));
        if (key == "account") out.account = value;
        else if (key == "system") out.system = value;
        else if (key == "workflow") out.workflow = value;
        else if (key == "meta") out.meta = value;
        else if (key == "acc") out.accId = value;
        else if (key == "server") out.server = value;
        else throw Error(-1, "连接串格式错误");
    }
    if (out.account.empty() && out.server.empty()) throw Error(-1, "连接串未指定账套数据库");
    if (!out.server.empty()) out.server = CheckedServerText(out.server);
    if (out.accId.empty()) out.accId = "001";
    for (char c : out.accId)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') throw Error(-1, "连接串账套号错误");
    return out;
}

ConnectionText ConnectionText::ForFolder(const std::string& folder, const std::string& accId) {
    ConnectionText t;
    t.account = folder + "/account.db";
    t.system = folder + "/system.db";
    t.workflow = folder + "/workflow.db";
    t.meta = folder + "/meta.db";
    t.accId = accId;
    return t;
}

std::string ConnectionText::ToString() const {
    if (IsServer()) return "server=" + server + ";acc=" + accId;
    std::string s = "account=" + account;
    if (!system.empty()) s += ";system=" + system;
    if (!workflow.empty()) s += ";workflow=" + workflow;
    if (!meta.empty()) s += ";meta=" + meta;
    return s + ";acc=" + accId;
}

std::string ConnectionText::OfAccountFile(const std::string& text) {
    ConnectionText parts = Parse(text);
    if (parts.IsServer()) return text;
    parts.system.clear();
    parts.workflow.clear();
    parts.meta.clear();
    return parts.ToString();
}

// ---- values and row sets -------------------------------------------------------------------

long long FieldValue::Int() const {
    if (kind_ == Kind::Integer) return std::stoll(text_);
    auto d = Decimal::Parse(text_);
    if (!d) throw Error(13, "类型不匹配: '" + text_ + "'");
    return d->Truncate();
}

Decimal FieldValue::Dec() const {
    auto d = Decimal::Parse(text_);
    if (!d) throw Error(13, "类型不匹配: '" + text_ + "'");
    return *d;
}

Recordset::Recordset(std::vector<FieldInfo> fields, std::vector<std::vector<FieldValue>> rows)
    : fields_(std::move(fields)), rows_(std::move(rows)) {}

int Recordset::FieldIndex(const std::string& name) const {
    for (size_t i = 0; i < fields_.size(); ++i)
        if (sqlite3_stricmp(fields_[i].name.c_str(), name.c_str()) == 0) return static_cast<int>(i);
    return -1;
}

const FieldValue& Recordset::Field(int index) const {
    if (Eof()) throw Error(3021, "BOF 或 EOF 中有一个是“真”，或者当前记录已被删除");
    if (index < 0 || index >= FieldCount()) throw Error(3265, "在对应所需名称或序数的集合中，未找到项目");
    return rows_[pos_][static_cast<size_t>(index)];
}

const FieldValue& Recordset::Field(const std::string& name) const {
    int i = FieldIndex(name);
    if (i < 0) throw Error(3265, "在对应所需名称或序数的集合中，未找到项目: " + name);
    return Field(i);
}

// ---- connection ----------------------------------------------------------------------------

Connection::Connection() = default;

Connection::~Connection() { Close(); }

void Connection::Close() {
    for (auto& [sql, stmt] : cache_) sqlite3_finalize(stmt);
    cache_.clear();
    if (pg_ && pg_->InTransaction()) pg_->Rollback();
    if (pg_ && keepsSession_) {
        // Its work tables are its own: nothing of them reaches the next connection.
        try {
            pg_->Script("DISCARD TEMP");
        } catch (const DbError&) {
            // a session that cannot drop them is ended when given back (no longer reusable) or now
            if (pg_->Reusable()) pg_.reset();
        }
    }
    keepsSession_ = false;
    GiveBackSession();
    onServer_ = false;
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    writers_.Close();
    depth_ = 0;
}

void Connection::Open(const std::string& connectionText, bool create) {
    KeepFreedMemory();
    Close();
    text_ = connectionText;
    parts_ = ConnectionText::Parse(connectionText);
    busyTimeoutMs_ = kBusyTimeoutMs;
    if (parts_.IsServer()) {
        onServer_ = true;
        // The server is reached now, so that an account it cannot serve is refused at its opening.
        try {
            OnServer([](PgSession&) {});
        } catch (const DbError&) {
            onServer_ = false;
            throw;
        }
        return;
    }
    struct DatabaseFile {
        const std::string* file;
        const char* role;
        std::string schema;  // empty: the main database
    };
    const DatabaseFile files[] = {{&parts_.account, "账套数据库", ""},
                                  {&parts_.system, "系统数据库", "hxsystem"},
                                  {&parts_.workflow, "工作流数据库", "q9workflow"},
                                  {&parts_.meta, "元数据库", parts_.MetaSchema()}};
    for (const DatabaseFile& f : files) {
        if (f.file->empty()) continue;
        std::string cause = create ? std::string() : UnusableFileCause(*f.file);
        if (!cause.empty()) {
            lastError_ = std::string(f.role) + "文件 " + *f.file + " " + cause;
            throw DbError(SQLITE_CANTOPEN, lastError_);
        }
        // A folder still to be made is the engine's to refuse, with its own words.
        const std::string folder = FolderOf(*f.file);
        std::error_code ec;
        if ((!create || std::filesystem::exists(folder, ec)) && !FolderWritable(folder)) {
            lastError_ = "账套文件夹不可写: " + folder;
            throw DbError(SQLITE_CANTOPEN, lastError_);
        }
    }
    ConfigureEngineOnce();
    int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    int rc = sqlite3_open_v2(parts_.account.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        std::string msg = db_ ? sqlite3_errmsg(db_) : "cannot open";
        if (db_) sqlite3_close_v2(db_);
        db_ = nullptr;
        lastError_ = "无法打开账套数据库: " + msg;
        throw DbError(rc, lastError_);
    }
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    sqlite3_extended_result_codes(db_, 1);
    AddRowsInEngineFunction();
    writers_.Open(parts_.account);
    const DatabaseFile* reading = &files[0];
    try {
        FileEngineStatements settings(*this);
        ExecuteScript("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA cache_size=-" +
                      std::to_string(kPageCacheKib) + ";");
        for (const DatabaseFile& f : files) {
            if (f.schema.empty() || f.file->empty()) continue;
            reading = &f;
            Execute("ATTACH DATABASE ? AS " + QuoteIdent(f.schema), {*f.file});
            ExecuteScript("PRAGMA " + QuoteIdent(f.schema) + ".journal_mode=WAL;");
        }
    } catch (const DbError& e) {
        // A damaged file fails here, at its first read, and a full disk when the engine's log
        // and shared-memory files are made: name the file rather than SQLite's words only.
        std::string message = e.what();
        if ((e.Number() & 0xff) == SQLITE_NOTADB || (e.Number() & 0xff) == SQLITE_CORRUPT)
            message = std::string(reading->role) + "文件 " + *reading->file + " 已损坏, 不是可用的数据库 (" + e.what() + ")";
        else if (e.IsDiskFull())
            message = "磁盘已满, 不能打开账套: " + *reading->file + ", 请腾出磁盘空间后再打开 (" +
                      (db_ ? sqlite3_errmsg(db_) : e.what()) + ")";
        Close();
        lastError_ = message;
        throw DbError(e.Number(), message);
    } catch (...) {
        Close();
        throw;
    }
}

void Connection::SetBusyTimeout(int milliseconds) {
    if (db_) sqlite3_busy_timeout(db_, milliseconds);
    busyTimeoutMs_ = milliseconds;
    if (pg_) pg_->SetLockTimeout(milliseconds);
}

void Connection::Fail(int code, const std::string& context) {
    code = EngineNumber(db_, code);
    std::string message = Explained(code, db_ ? sqlite3_errmsg(db_) : "连接未打开");
    std::string index;
    if ((code & 0xff) == SQLITE_CONSTRAINT &&
        (code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY)) {
        index = UniqueIndexOf(message);
        if (index.empty()) index = "PRIMARY KEY";
        message += " (index " + index + ")";
    }
    lastError_ = message;
    (void)context;
    throw DbError(code, message, index);
}

// SQLite names the columns of a refused unique index ("UNIQUE constraint failed: t.a, t.b");
// callers look for the index name, so find the index with exactly those columns.
std::string Connection::UniqueIndexOf(const std::string& message) {
    size_t colon = message.find(": ");
    if (colon == std::string::npos) return {};
    std::string table;
    std::vector<std::string> columns;
    std::stringstream in(message.substr(colon + 2));
    std::string item;
    while (std::getline(in, item, ',')) {
        item = Trim(item);
        size_t dot = item.rfind('.');
        if (dot == std::string::npos) return {};
        table = item.substr(0, dot);
        columns.push_back(Lower(item.substr(dot + 1)));
    }
    std::sort(columns.begin(), columns.end());
    sqlite3_stmt* list = nullptr;
    std::string found;
    if (sqlite3_prepare_v2(db_, "SELECT il.name FROM pragma_index_list(?) il WHERE il.\"unique\" = 1", -1, &list,
                           nullptr) != SQLITE_OK)
        return {};
    sqlite3_bind_text(list, 1, table.c_str(), -1, SQLITE_TRANSIENT);
    while (found.empty() && sqlite3_step(list) == SQLITE_ROW) {
        std::string name = reinterpret_cast<const char*>(sqlite3_column_text(list, 0));
        sqlite3_stmt* info = nullptr;
        if (sqlite3_prepare_v2(db_, "SELECT name FROM pragma_index_info(?)", -1, &info, nullptr) != SQLITE_OK) continue;
        sqlite3_bind_text(info, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        std::vector<std::string> cols;
        while (sqlite3_step(info) == SQLITE_ROW) {
            auto text = sqlite3_column_text(info, 0);
            cols.push_back(Lower(text ? reinterpret_cast<const char*>(text) : ""));
        }
        sqlite3_finalize(info);
        std::sort(cols.begin(), cols.end());
        if (cols == columns && name.rfind("sqlite_autoindex", 0) != 0) found = name;
    }
    sqlite3_finalize(list);
    return found;
}

sqlite3_stmt* Connection::Prepare(const std::string& sql) {
    if (!db_) {
        lastError_ = "连接未打开";
        throw DbError(3704, "对象关闭时，不允许操作。");
    }
    if (auto it = cache_.find(sql); it != cache_.end()) {
        sqlite3_reset(it->second);
        sqlite3_clear_bindings(it->second);
        return it->second;
    }
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &stmt, &tail);
    if (rc != SQLITE_OK) Fail(rc, sql);
    if (tail && !Trim(tail).empty() && Trim(tail) != ";") {
        sqlite3_finalize(stmt);
        lastError_ = "一次只能执行一条语句";
        throw DbError(SQLITE_MISUSE, lastError_);
    }
    try {
        CheckServerDialect(sql);
    } catch (...) {
        sqlite3_finalize(stmt);
        throw;
    }
    if (cache_.size() >= kStatementCacheSize) {
        for (auto& [k, s] : cache_) sqlite3_finalize(s);
        cache_.clear();
    }
    cache_[sql] = stmt;
    return stmt;
}

void Connection::Bind(sqlite3_stmt* stmt, const Params& params, const std::string& sql) {
    int expected = sqlite3_bind_parameter_count(stmt);
    if (expected != static_cast<int>(params.size())) {
        lastError_ = "参数个数不符: " + sql;
        throw DbError(SQLITE_RANGE, lastError_);
    }
    for (size_t i = 0; i < params.size(); ++i) {
        int at = static_cast<int>(i) + 1;
        const Param& p = params[i];
        if (std::holds_alternative<Null>(p)) {
            sqlite3_bind_null(stmt, at);
        } else if (auto n = std::get_if<long long>(&p)) {
            sqlite3_bind_int64(stmt, at, *n);
        } else if (auto s = std::get_if<std::string>(&p)) {
            sqlite3_bind_text(stmt, at, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
        } else {
            std::string text = std::get<Decimal>(p).ToString();
            // REAL would round away whole units: such a number is refused, never stored changed.
            size_t whole = text.find('.') == std::string::npos ? text.size() : text.find('.');
            if (whole - (text[0] == '-' ? 1 : 0) > kExactDigitsStored) {
                lastError_ = "数值 " + text + " 超出可精确保存的范围 (最多 15 位有效数字)";
                throw DbError(SQLITE_RANGE, lastError_);
            }
            sqlite3_bind_text(stmt, at, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        }
    }
}

bool ChecksServerDialect() {
    static const bool checks = [] {
        const char* value = std::getenv("PLENMOR_CHECK_SERVER_DIALECT");
        return value && std::string(value) == "1";
    }();
    return checks;
}

void Connection::CheckServerDialect(const std::string& sql) {
    if (fileEngineOnly_ > 0 || !ChecksServerDialect()) return;
    try {
        ToServerSql(sql);
    } catch (const DbError& e) {
        lastError_ = std::string(e.what()) + ": " + sql;
        throw DbError(e.Number(), lastError_);
    }
}

FileEngineStatements::FileEngineStatements(Connection& conn) : conn_(conn) {
    if (conn.GetDialect() != Dialect::Embedded) throw Error(-1, "数据库服务器上没有文件账套的语句");
    ++conn_.fileEngineOnly_;
}

FileEngineStatements::~FileEngineStatements() { --conn_.fileEngineOnly_; }

// Runs a call on the server session, keeping its failure as the last error. The session is
// borrowed for the call when the connection holds none, and given back after it unless a
// transaction is open on it then.
template <typename F>
auto Connection::OnServer(F&& call) -> decltype(call(std::declval<PgSession&>())) {
    struct GiveBackAfter {
        Connection* conn;
        ~GiveBackAfter() {
            if (conn && conn->pg_ && !conn->pg_->InTransaction()) conn->GiveBackSession();
        }
    } after{nullptr};
    try {
        if (!pg_) {
            pg_ = BorrowSession(parts_.server);
            pg_->SetLockTimeout(busyTimeoutMs_);
            after.conn = this;
        }
        return call(*pg_);
    } catch (const DbError& e) {
        lastError_ = Explained(e.Number(), e.what());
        if (lastError_ == e.what()) throw;
        throw DbError(e.Number(), lastError_, e.IndexName());
    }
}

// Unless a transaction is open on it, or the connection keeps it for its work tables.
void Connection::GiveBackSession() {
    if (!pg_ || pg_->InTransaction() || keepsSession_) return;
    suite::GiveBackSession(parts_.server, std::move(pg_));
}

// A temporary table lives in the session that made it: the connection keeps that session.
void Connection::KeepSessionFor(const std::string& sql) {
    if (onServer_ && !keepsSession_ && Lower(sql).find("create temp") != std::string::npos) keepsSession_ = true;
}

long long Connection::Execute(const std::string& sql, const Params& params) {
    KeepSessionFor(sql);
    if (onServer_) return OnServer([&](PgSession& s) { return s.Execute(sql, params); });
    sqlite3_stmt* stmt = Prepare(sql);
    Bind(stmt, params, sql);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    sqlite3_reset(stmt);
    if (rc != SQLITE_DONE) Fail(rc, sql);
    return sqlite3_changes64(db_);
}

long long Connection::ExecuteAll(const std::vector<Statement>& statements) { return RunAll(statements, nullptr); }

std::vector<Recordset> Connection::QueryAll(const std::vector<Statement>& statements) {
    std::vector<Recordset> rows;
    RunAll(statements, &rows);
    return rows;
}

long long Connection::RunAll(const std::vector<Statement>& statements, std::vector<Recordset>* rows) {
    if (onServer_) return OnServer([&](PgSession& s) { return s.ExecuteAll(statements, rows); });
    const bool own = depth_ == 0;
    if (own) BeginTrans();
    else Execute("SAVEPOINT plenmor_statements");
    try {
        long long changed = 0;
        std::vector<Recordset> read;
        for (const Statement& s : statements) {
            if (rows) read.push_back(Query(s.sql, s.params));
            else changed += Execute(s.sql, s.params);
        }
        if (own) CommitTrans();
        else Execute("RELEASE SAVEPOINT plenmor_statements");
        if (rows) *rows = std::move(read);
        return changed;
    } catch (...) {
        if (own) {
            if (depth_ > 0) RollbackTrans();
        } else if (db_ && !sqlite3_get_autocommit(db_)) {
            Execute("ROLLBACK TO SAVEPOINT plenmor_statements");
            Execute("RELEASE SAVEPOINT plenmor_statements");
        }
        throw;
    }
}

void Connection::ExecuteScript(const std::string& sql) {
    KeepSessionFor(sql);
    if (onServer_) return OnServer([&](PgSession& s) { s.Script(sql); });
    if (!db_) throw DbError(3704, "对象关闭时，不允许操作。");
    CheckServerDialect(sql);
    char* err = nullptr;
    int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        const int code = EngineNumber(db_, db_ ? sqlite3_extended_errcode(db_) : rc);
        std::string message = Explained(code, err ? err : sqlite3_errstr(rc));
        sqlite3_free(err);
        lastError_ = message;
        throw DbError(code, message);
    }
}

Recordset Connection::Query(const std::string& sql, const Params& params) { return AllRows(sql, params, false); }

Recordset Connection::QueryWithOnePlan(const std::string& sql, const Params& params) {
    return AllRows(sql, params, true);
}

std::vector<Recordset> Connection::QueryAllWithOnePlan(const std::vector<Statement>& statements) {
    std::vector<Recordset> rows;
    if (onServer_) {
        OnServer([&](PgSession& s) { return s.ExecuteAll(statements, &rows, true); });
        return rows;
    }
    // No transaction: a read takes no writer's turn here.
    for (const Statement& s : statements) rows.push_back(AllRows(s.sql, s.params, true));
    return rows;
}

Recordset Connection::AllRows(const std::string& sql, const Params& params, bool onePlan) {
    std::vector<std::vector<FieldValue>> rows;
    std::vector<FieldValue> values;
    const SqlRowSink keep = [&](const SqlRow& row) {
        ReadValues(row, values);
        rows.push_back(std::move(values));
    };
    std::vector<FieldInfo> fields =
        onServer_ && onePlan ? OnServer([&](PgSession& s) { return s.ReadRows(sql, params, nullptr, keep, true); })
                             : ReadRows(sql, params, nullptr, keep);
    return Recordset(std::move(fields), std::move(rows));
}

namespace {

FieldValue::Kind KindOf(int engineType) {
    return engineType == SQLITE_NULL      ? FieldValue::Kind::Null
           : engineType == SQLITE_INTEGER ? FieldValue::Kind::Integer
           : engineType == SQLITE_FLOAT   ? FieldValue::Kind::Real
           : engineType == SQLITE_BLOB    ? FieldValue::Kind::Blob
                                          : FieldValue::Kind::Text;
}

// A row of the embedded engine's statement. The kinds are taken first: asking for a number's
// text converts the value in the statement.
class EngineRow : public SqlRow {
public:
    explicit EngineRow(sqlite3_stmt* stmt) : stmt_(stmt), kinds_(static_cast<size_t>(sqlite3_column_count(stmt))) {}
    void Step() {
        for (size_t i = 0; i < kinds_.size(); ++i) kinds_[i] = KindOf(sqlite3_column_type(stmt_, static_cast<int>(i)));
    }
    int Size() const override { return static_cast<int>(kinds_.size()); }
    FieldValue::Kind Kind(int column) const override { return kinds_[static_cast<size_t>(column)]; }
    std::string_view Text(int column) const override {
        const unsigned char* text = sqlite3_column_text(stmt_, column);
        if (!text) return {};
        return {reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(stmt_, column))};
    }
    long long Int(int column) const override { return sqlite3_column_int64(stmt_, column); }
    double Real(int column) const override { return sqlite3_column_double(stmt_, column); }
    bool FileEngineNumbers() const override { return true; }

private:
    sqlite3_stmt* stmt_;
    std::vector<FieldValue::Kind> kinds_;
};

}  // namespace

void ReadValues(const SqlRow& row, std::vector<FieldValue>& values) {
    values.clear();
    values.reserve(static_cast<size_t>(row.Size()));
    for (int i = 0; i < row.Size(); ++i) {
        const FieldValue::Kind kind = row.Kind(i);
        if (kind == FieldValue::Kind::Null)
            values.emplace_back();
        else
            values.emplace_back(kind, std::string(row.Text(i)));
    }
}

std::vector<FieldInfo> Connection::QueryEach(const std::string& sql, const Params& params, const FieldsSink& onFields,
                                             const RowSink& onRow) {
    std::vector<FieldValue> values;
    return ReadRows(sql, params, onFields, [&](const SqlRow& row) {
        ReadValues(row, values);
        onRow(values);
    });
}

long long Connection::CopyIn(const std::string& table, const std::vector<std::string>& columns,
                              const CopyFill& fill) {
    if (!onServer_) throw DbError(-1, "批量装入只用于数据库服务器上的账套: " + table);
    if (depth_ == 0) throw DbError(3034, "没有活动的事务。");
    return OnServer([&](PgSession& s) { return s.CopyIn(table, columns, fill); });
}

std::vector<FieldInfo> Connection::ReadRowsWithOnePlan(const std::string& sql, const Params& params,
                                                       const FieldsSink& onFields, const SqlRowSink& onRow) {
    if (onServer_) return OnServer([&](PgSession& s) { return s.ReadRows(sql, params, onFields, onRow, true); });
    return ReadRows(sql, params, onFields, onRow);
}

std::vector<FieldInfo> Connection::ReadRows(const std::string& sql, const Params& params, const FieldsSink& onFields,
                                            const SqlRowSink& onRow) {
    if (onServer_) return OnServer([&](PgSession& s) { return s.ReadRows(sql, params, onFields, onRow); });
    sqlite3_stmt* stmt = Prepare(sql);
    Bind(stmt, params, sql);
    // The first step prepares a kept statement again when its tables changed since: the columns
    // ("select *" after a column was added) are described after it.
    int rc = sqlite3_step(stmt);
    int n = sqlite3_column_count(stmt);
    std::vector<FieldInfo> fields(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        FieldInfo& f = fields[static_cast<size_t>(i)];
        f.name = sqlite3_column_name(stmt, i);
        const char* decl = sqlite3_column_decltype(stmt, i);
        f.declType = decl ? Upper(decl) : "";
        const char* table = sqlite3_column_table_name(stmt, i);
        f.baseTable = table ? table : "";
        f.type = AdoTypeOf(f.declType);
        f.attributes = f.baseTable.empty() ? adFldIsNullable : (adFldUpdatable | adFldIsNullable);
    }
    EngineRow row(stmt);
    // The first step has run (a sorted query has read everything by then): only now may the
    // receiver give up what it held.
    if (onFields && (rc == SQLITE_ROW || rc == SQLITE_DONE)) onFields(fields);
    for (; rc == SQLITE_ROW; rc = sqlite3_step(stmt)) {
        row.Step();
        // Computed columns have no declared type: numbers still read as numbers.
        for (int i = 0; i < n; ++i) {
            FieldInfo& f = fields[static_cast<size_t>(i)];
            if (f.type != adEmpty) continue;
            const FieldValue::Kind kind = row.Kind(i);
            if (kind == FieldValue::Kind::Integer) f.type = adBigInt;
            else if (kind == FieldValue::Kind::Real) f.type = adNumeric;
            else if (kind == FieldValue::Kind::Text) f.type = adVarWChar;
        }
        onRow(row);
    }
    sqlite3_reset(stmt);
    if (rc != SQLITE_DONE) Fail(rc, sql);
    return fields;
}

std::optional<FieldValue> Connection::Scalar(const std::string& sql, const Params& params) {
    Recordset rs = Query(sql, params);
    if (rs.IsEmpty() || rs.FieldCount() == 0) return std::nullopt;
    return rs.Field(0);
}

std::vector<std::string> Connection::RelationColumns(const std::string& relation) {
    std::optional<FileEngineStatements> catalogue;
    if (!onServer_) catalogue.emplace(*this);
    std::vector<std::string> names;
    Recordset rs = Query(RelationColumnsSql(GetDialect()), {relation});
    for (; !rs.Eof(); rs.MoveNext()) names.push_back(rs.Text("name"));
    return names;
}

// The write lock of the account database is taken at once, waiting out the busy timeout, so no
// save fails half-way because another station wrote after it read. Only the account database:
// the attached system and workflow databases stay free for the login's and the services' own
// connections (function rights are claimed during a save). On a server, a transaction that locks
// its own keys holds the account's lock shared: only those that lock the account wait for it.
void Connection::BeginTrans(TransactionLocks locks) {
    lastError_.clear();
    if (depth_ == 0) {
        if (onServer_) {
            BeginOnServer(locks, "BEGIN");
        } else {
            TakeWritersTurn();
            try {
                std::optional<FieldValue> table = Scalar(
                    "SELECT name FROM main.sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' LIMIT 1");
                ExecuteScript("BEGIN DEFERRED");
                try {
                    if (table) Execute(WriteLockSql(GetDialect(), table->Text()));
                } catch (...) {
                    ExecuteScript("ROLLBACK");
                    throw;
                }
            } catch (...) {
                writers_.Give();
                throw;
            }
        }
        transactionId_ = NextTransactionId();
        locksKeys_ = locks == TransactionLocks::Keys;
    }
    ++depth_;
}

void Connection::BeginOnServer(TransactionLocks locks, const std::string& begin) {
    const std::string lock = WriteLockSql(GetDialect(), {}, locks == TransactionLocks::Keys);
    try {
        OnServer([&](PgSession& s) { s.Begin(lock, begin); });
    } catch (...) {
        GiveBackSession();
        throw;
    }
}

void Connection::BeginReadAtOneInstant(const std::string& instant) {
    if (!onServer_ || depth_ != 0) throw DbError(3034, "只有服务器上的新事务才能共用同一时刻的数据。");
    // The name is the server's own, but it goes into the statement as text: nothing else may.
    const bool named = std::all_of(instant.begin(), instant.end(), [](char c) {
        return std::isxdigit(static_cast<unsigned char>(c)) || c == '-';
    });
    if (!named) throw DbError(3034, "共用时刻的名称无效：" + instant);
    lastError_.clear();
    BeginOnServer(TransactionLocks::Keys,
                  "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY" +
                      (instant.empty() ? std::string() : "; SET TRANSACTION SNAPSHOT '" + instant + "'"));
    transactionId_ = NextTransactionId();
    locksKeys_ = true;
    ++depth_;
}

std::string Connection::InstantName() {
    if (!onServer_ || depth_ == 0) throw DbError(3034, "没有活动的事务。");
    std::string name;
    OnServer([&](PgSession& s) { name = s.ExportSnapshot(); });
    return name;
}

void Connection::LockKeys(std::vector<std::string> keys) {
    if (depth_ == 0) throw DbError(3034, "没有活动的事务。");
    if (!onServer_) return;
    if (!locksKeys_) return;  // the account's lock is held whole
    std::vector<long long> numbers;
    for (const std::string& key : keys) numbers.push_back(KeyLockNumber(key));
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    for (long long number : numbers) Execute(KeyLockSql(), {number});
}

void Connection::CommitTrans() {
    if (depth_ == 0) throw DbError(3034, "没有活动的事务。");
    if (depth_ == 1 && onServer_) {
        depth_ = 0;  // a refused commit has rolled the transaction back on the server
        try {
            OnServer([](PgSession& s) { s.Commit(); });
        } catch (...) {
            GiveBackSession();
            throw;
        }
        GiveBackSession();
        return;
    }
    if (depth_ == 1) {
        try {
            ExecuteScript("COMMIT");
        } catch (...) {
            // What failed to commit is not left open for a later commit to write by chance, nor
            // the turn held while nothing is written.
            if (db_ && !sqlite3_get_autocommit(db_)) {
                for (auto& [sql, stmt] : cache_) sqlite3_reset(stmt);
                sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            }
            writers_.Give();
            throw;
        }
        writers_.Give();
    }
    --depth_;
}

std::future<void> Connection::CommitTransCopyingAside() {
    if (onServer_ || depth_ != 1 || text_.empty()) {
        CommitTrans();
        return {};
    }
    sqlite3_wal_autocheckpoint(db_, 0);
    try {
        CommitTrans();
    } catch (...) {
        sqlite3_wal_autocheckpoint(db_, kWalPagesBeforeCopy);
        throw;
    }
    sqlite3_wal_autocheckpoint(db_, kWalPagesBeforeCopy);
    return std::async(std::launch::async, [text = text_] {
        try {
            Connection copier;
            copier.Open(text);
            FileEngineStatements checkpoint(copier);
            copier.ExecuteScript("PRAGMA wal_checkpoint(PASSIVE);");
        } catch (const DbError&) {
            // Nothing is lost: the pages stay in the log, and the next commit copies them.
        }
    });
}

void Connection::RollbackTrans() {
    if (depth_ == 0) throw DbError(3034, "没有活动的事务。");
    if (onServer_) {
        depth_ = 0;
        if (pg_) pg_->Rollback();
        GiveBackSession();
        return;
    }
    // Statements still stepping would keep the rollback from releasing their locks.
    for (auto& [sql, stmt] : cache_) sqlite3_reset(stmt);
    depth_ = 0;
    try {
        if (!sqlite3_get_autocommit(db_)) ExecuteScript("ROLLBACK");
    } catch (...) {
        writers_.Give();
        throw;
    }
    writers_.Give();
}

void Connection::TakeWritersTurn() {
    if (writers_.Take(busyTimeoutMs_)) return;
    lastError_ = Explained(SQLITE_BUSY, "database is locked");
    throw DbError(SQLITE_BUSY, lastError_);
}

WritersTurnScope::WritersTurnScope(Connection& conn) : conn_(conn) {
    if (conn_.onServer_ || !conn_.db_ || conn_.depth_ > 0) return;
    conn_.TakeWritersTurn();
    took_ = true;
}

WritersTurnScope::~WritersTurnScope() {
    if (took_ && conn_.depth_ == 0) conn_.writers_.Give();
}

long long Connection::ServerRoundTrips() const { return pg_ ? pg_->RoundTrips() : 0; }

std::unique_ptr<Connection> OpenConnection(const std::string& connectionText) {
    auto c = std::make_unique<Connection>();
    c->Open(connectionText);
    return c;
}

std::string CanonicalDateText(const std::string& text) {
    std::string t = Trim(text);
    if (t.empty()) return t;
    if (t.size() > 10 && (t[10] == 'T' || t[10] == ' ')) {
        std::string date = t.substr(0, 10);
        std::string time = t.substr(11, 8);
        if (time.size() < 8) time += std::string("00:00:00").substr(time.size());
        return date + " " + time;
    }
    return t.substr(0, std::min<size_t>(t.size(), 10));
}

int CompareNoCase(std::string_view a, std::string_view b) {
    const int r = sqlite3_strnicmp(a.data(), b.data(), static_cast<int>(std::min(a.size(), b.size())));
    if (r != 0) return r;
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

}  // namespace suite
