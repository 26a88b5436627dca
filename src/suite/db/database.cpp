/*
 * Runs an account's statements on either of two engines behind one interface: with `onServer_`
 * set, calls are passed to a PgSession through OnServer, else they go to the SQLite handle. There
 * the path is Prepare, Bind, step, reset, and Fail turns an engine code into a thrown DbError.
 * Query, QueryEach and Scalar read through ReadRows, which describes the columns and hands over
 * one row at a time. Prepared statements stay in `cache_`, shared by the runs of the same text, so
 * one must be finished before another is started on the connection.
 */
#include "suite/db/database.h"

#include <sqlite3.h>

#include "suite/base/text.h"
#include "suite/db/database_on_server.h"
#include "suite/db/engine_failure_text.h"
#include "suite/db/pg_session.h"
#include "suite/db/sql_text.h"

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <sstream>

namespace suite {
namespace {

constexpr size_t kStatementCacheSize = 256;
// Limit on the digits before the decimal point, the sign not counted: a double carries any whole
// number of 15 digits exactly.
constexpr size_t kExactDigitsStored = 15;


// Takes the declared type in upper case, as ReadRows passes it; the first match wins, so the order
// counts. "DATE" is compared whole, which lets "DATETIME" go on to the timestamp test. An empty
// type gives adEmpty, which ReadRows replaces by the kind of the first value; an unknown word
// counts as numeric.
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

// The engine reports some full disks as a failed input or output (its shared-memory or log file
// could not grow, as when an account is opened on a full disk): the system's own number says which,
// and such a failure is numbered as the full disk it is.
int EngineNumber(sqlite3* db, int code) {
    // An extended code keeps its primary code in the low byte: 778 (a failed write) & 0xff is 10,
    // SQLITE_IOERR. Returned as SQLITE_FULL, the failure makes DbError::IsDiskFull answer true.
    if (db && (code & 0xff) == SQLITE_IOERR && sqlite3_system_errno(db) == ENOSPC) return SQLITE_FULL;
    return code;
}

}  // namespace

// ---- connection ----------------------------------------------------------------------------

Connection::Connection() = default;

Connection::~Connection() { Close(); }

// The order matters: statements are finalized before their handle is closed, and an open
// transaction is rolled back before the session is offered back, since GiveBackSession keeps a
// session that is inside one.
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
    // Cleared first, or GiveBackSession would return early and the session would stay here.
    keepsSession_ = false;
    GiveBackSession();
    onServer_ = false;
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    writers_.Close();
    depth_ = 0;
}

// The value is remembered even when nothing is open; the file handle and the session held at this
// moment get it at once.
void Connection::SetBusyTimeout(int milliseconds) {
    if (db_) sqlite3_busy_timeout(db_, milliseconds);
    busyTimeoutMs_ = milliseconds;
    if (pg_) pg_->SetLockTimeout(milliseconds);
}

// Takes the message from the handle, so no other engine call may come between the failure and this
// one. The text is copied before UniqueIndexOf runs statements of its own on the same handle.
void Connection::Fail(int code, const std::string& context) {
    code = EngineNumber(db_, code);
    std::string message = ExplainedEngineFailure(code, db_ ? sqlite3_errmsg(db_) : "连接未打开");
    std::string index;
    if ((code & 0xff) == SQLITE_CONSTRAINT &&
        (code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY)) {
        index = UniqueIndexOf(message);
        // The name must not stay empty: DbError::IsUniqueViolation is true only when there is one.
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
    // For "UNIQUE constraint failed: t.a, t.b" the part after the first ": " is split at the
    // commas and each item cut at its last dot: table "t", columns "a" and "b". An item without a
    // dot ends the search with no name.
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
    // Both column lists are sorted and in lower case, so neither the order nor the spelling in the
    // index definition affects the comparison.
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
            // The name is null for an index member that is an expression or the rowid; a string
            // must not be built from a null pointer.
            auto text = sqlite3_column_text(info, 0);
            cols.push_back(Lower(text ? reinterpret_cast<const char*>(text) : ""));
        }
        sqlite3_finalize(info);
        std::sort(cols.begin(), cols.end());
        // Names starting with sqlite_autoindex are given by the engine to indexes that a table's
        // own constraints create. They are passed over, and Fail then writes "PRIMARY KEY".
        if (cols == columns && name.rfind("sqlite_autoindex", 0) != 0) found = name;
    }
    sqlite3_finalize(list);
    return found;
}

// The statement returned belongs to `cache_`: callers reset it and do not finalize it. It is good
// only until the next Prepare, which may hand out the same one for the same text or empty the
// cache.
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
    // The engine compiles the first statement only and points `tail` at the rest. "SELECT 1;"
    // leaves nothing and passes; "SELECT 1; SELECT 2" leaves " SELECT 2" and is refused rather
    // than half run.
    if (tail && !Trim(tail).empty() && Trim(tail) != ";") {
        sqlite3_finalize(stmt);
        lastError_ = "一次只能执行一条语句";
        throw DbError(SQLITE_MISUSE, lastError_);
    }
    // Checked before the statement enters the cache, so a refused one is refused again next time;
    // a cache hit above skips the check. Until it is cached nobody else owns the statement, hence
    // the finalize.
    try {
        CheckServerDialect(sql);
    } catch (...) {
        sqlite3_finalize(stmt);
        throw;
    }
    // A full cache is emptied as a whole, not by age. This comes before the insertion, so the new
    // statement survives.
    if (cache_.size() >= kStatementCacheSize) {
        for (auto& [k, s] : cache_) sqlite3_finalize(s);
        cache_.clear();
    }
    cache_[sql] = stmt;
    return stmt;
}

// The count is compared first because the engine would read an unbound parameter as NULL without
// complaint. Parameter numbers start at 1, and SQLITE_TRANSIENT makes the engine copy each text,
// so `params` need not outlive the call.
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
            // A decimal travels as text; on storing, a column of numeric affinity turns it into a
            // number.
            std::string text = std::get<Decimal>(p).ToString();
            // REAL would round away whole units: such a number is refused, never stored changed.
            size_t whole = text.find('.') == std::string::npos ? text.size() : text.find('.');
            // "-123456789012345.67" has its point at 16, less 1 for the sign is 15, and passes;
            // one more whole digit gives 16 and is refused. Digits after the point are not
            // counted.
            if (whole - (text[0] == '-' ? 1 : 0) > kExactDigitsStored) {
                lastError_ = "数值 " + text + " 超出可精确保存的范围 (最多 15 位有效数字)";
                throw DbError(SQLITE_RANGE, lastError_);
            }
            sqlite3_bind_text(stmt, at, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        }
    }
}

// The environment is read at the first call and the answer kept, so a later change of the variable
// has no effect in the running process.
bool ChecksServerDialect() {
    static const bool checks = [] {
        const char* value = std::getenv("PLENMOR_CHECK_SERVER_DIALECT");
        return value && std::string(value) == "1";
    }();
    return checks;
}

// The translated text is dropped; only a refusal counts. It is thrown again under the same number
// with the statement added, so that the message shows which one failed.
void Connection::CheckServerDialect(const std::string& sql) {
    if (fileEngineOnly_ > 0 || !ChecksServerDialect()) return;
    try {
        ToServerSql(sql);
    } catch (const DbError& e) {
        lastError_ = std::string(e.what()) + ": " + sql;
        throw DbError(e.Number(), lastError_);
    }
}

// A count rather than a flag, so that scopes can nest: when the inner one ends, the outer still
// holds. The refusal comes before the increment, and no destructor runs after a constructor that
// throws, so the count stays balanced.
FileEngineStatements::FileEngineStatements(Connection& conn) : conn_(conn) {
    if (conn.GetDialect() != Dialect::Embedded) throw Error(-1, "数据库服务器上没有文件账套的语句");
    ++conn_.fileEngineOnly_;
}

FileEngineStatements::~FileEngineStatements() { --conn_.fileEngineOnly_; }

// Unless a transaction is open on it, or the connection keeps it for its work tables.
void Connection::GiveBackSession() {
    if (!pg_ || pg_->InTransaction() || keepsSession_) return;
    // Qualified, because the member of the same name hides the free function.
    suite::GiveBackSession(parts_.server, std::move(pg_));
}

// A temporary table lives in the session that made it: the connection keeps that session.
void Connection::KeepSessionFor(const std::string& sql) {
    // Set before the statement runs, so that GiveBackSession already finds it afterwards, and left
    // set until Close. The search ignores case and also matches "CREATE TEMPORARY TABLE".
    if (onServer_ && !keepsSession_ && Lower(sql).find("create temp") != std::string::npos) keepsSession_ = true;
}

long long Connection::Execute(const std::string& sql, const Params& params) {
    KeepSessionFor(sql);
    if (onServer_) return OnServer([&](PgSession& s) { return s.Execute(sql, params); });
    sqlite3_stmt* stmt = Prepare(sql);
    Bind(stmt, params, sql);
    int rc;
    // Rows are stepped over and dropped: a statement that returns some must still run to its end.
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    // Reset before the check, because Fail throws and the cached statement would otherwise be left
    // unfinished.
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

// With `rows` null the statements are executed and their changes added up; otherwise each gives a
// row set, and on a file account the count stays 0. Outside a transaction it opens its own. Inside
// one it uses a savepoint, so a failure undoes these statements and leaves the caller's earlier
// work in place.
long long Connection::RunAll(const std::vector<Statement>& statements, std::vector<Recordset>* rows) {
    if (onServer_) return OnServer([&](PgSession& s) { return s.ExecuteAll(statements, rows); });
    const bool own = depth_ == 0;
    if (own) BeginTrans();
    else Execute("SAVEPOINT plenmor_statements");
    try {
        long long changed = 0;
        // Collected apart and moved over at the very end, so that a failure leaves the caller's
        // vector untouched.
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
        // A failed commit still leaves the transaction to be ended here. Some failures make the
        // engine roll back the whole transaction itself: autocommit is then on again and the
        // savepoint gone, and undoing it would raise a second error over the first. ROLLBACK TO
        // keeps the savepoint on the stack, so RELEASE has to follow.
        if (own) {
            if (depth_ > 0) RollbackTrans();
        } else if (db_ && !sqlite3_get_autocommit(db_)) {
            Execute("ROLLBACK TO SAVEPOINT plenmor_statements");
            Execute("RELEASE SAVEPOINT plenmor_statements");
        }
        throw;
    }
}

// Goes past Prepare and its cache, as that takes one statement at a time. The engine runs the
// script statement by statement: outside a transaction, those before a failing one stay done.
void Connection::ExecuteScript(const std::string& sql) {
    KeepSessionFor(sql);
    if (onServer_) return OnServer([&](PgSession& s) { s.Script(sql); });
    if (!db_) throw DbError(3704, "对象关闭时，不允许操作。");
    CheckServerDialect(sql);
    char* err = nullptr;
    int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        // The extended code is asked for, to number failures as finely as Fail does. No index is
        // looked up here, so a unique refusal in a script does not answer IsUniqueViolation.
        const int code = EngineNumber(db_, db_ ? sqlite3_extended_errcode(db_) : rc);
        std::string message = ExplainedEngineFailure(code, err ? err : sqlite3_errstr(rc));
        sqlite3_free(err);
        lastError_ = message;
        throw DbError(code, message);
    }
}

Recordset Connection::Query(const std::string& sql, const Params& params) { return AllRows(sql, params, false); }

Recordset Connection::QueryWithOnePlan(const std::string& sql, const Params& params) {
    return AllRows(sql, params, true);
}

// On a file account the reads run one after another, so outside a transaction a write by another
// connection may fall between two of them.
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
        // The row is moved out without a copy; ReadValues fills `values` anew for the next one.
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
    // Borrows the statement. Step has to follow each successful sqlite3_step, before the row is
    // read, or the kinds would be those of the row before.
    explicit EngineRow(sqlite3_stmt* stmt) : stmt_(stmt), kinds_(static_cast<size_t>(sqlite3_column_count(stmt))) {}
    void Step() {
        for (size_t i = 0; i < kinds_.size(); ++i) kinds_[i] = KindOf(sqlite3_column_type(stmt_, static_cast<int>(i)));
    }
    int Size() const override { return static_cast<int>(kinds_.size()); }
    FieldValue::Kind Kind(int column) const override { return kinds_[static_cast<size_t>(column)]; }
    std::string_view Text(int column) const override {
        // The text is asked for before its length, so that the byte count is that of the UTF-8
        // form. The view points into the engine's memory and ends with the next step or reset;
        // NULL gives an empty view.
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

std::vector<FieldInfo> Connection::QueryEach(const std::string& sql, const Params& params, const FieldsSink& onFields,
                                             const RowSink& onRow) {
    // One vector serves all rows, so a receiver that wants to keep the values must move or copy
    // them out before it returns.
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
        // Null for an expression: the type then stays adEmpty until a value shows it. Without a
        // base table the column is also not marked updatable.
        const char* decl = sqlite3_column_decltype(stmt, i);
        f.declType = decl ? Upper(decl) : "";
        const char* table = sqlite3_column_table_name(stmt, i);
        f.baseTable = table ? table : "";
        f.type = AdoTypeOf(f.declType);
        f.attributes = f.baseTable.empty() ? adFldIsNullable : (adFldUpdatable | adFldIsNullable);
    }
    // Made after the first step, because that step may prepare the statement again and change the
    // number of columns.
    EngineRow row(stmt);
    // The first step has run (a sorted query has read everything by then): only now may the
    // receiver give up what it held.
    if (onFields && (rc == SQLITE_ROW || rc == SQLITE_DONE)) onFields(fields);
    // The first row has already been stepped to, so the loop handles a row before it steps on.
    for (; rc == SQLITE_ROW; rc = sqlite3_step(stmt)) {
        row.Step();
        // Computed columns have no declared type: numbers still read as numbers.
        for (int i = 0; i < n; ++i) {
            FieldInfo& f = fields[static_cast<size_t>(i)];
            // The first value that is neither NULL nor a blob settles the type: NULL, 5, 2.5 gives
            // adBigInt, and the 2.5 no longer changes it. `onFields` has seen such a column as
            // adEmpty; the fields returned carry the type found.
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

// Reads the whole result and keeps one value, so the statement itself should limit its rows. A row
// whose first column is NULL gives a null FieldValue, not nullopt.
std::optional<FieldValue> Connection::Scalar(const std::string& sql, const Params& params) {
    Recordset rs = Query(sql, params);
    if (rs.IsEmpty() || rs.FieldCount() == 0) return std::nullopt;
    return rs.Field(0);
}

std::vector<std::string> Connection::RelationColumns(const std::string& relation) {
    // Optional, because the scope's constructor refuses a server connection. On a file account it
    // lives to the end of the method, so the catalogue query is not held to the server's dialect.
    std::optional<FileEngineStatements> catalogue;
    if (!onServer_) catalogue.emplace(*this);
    std::vector<std::string> names;
    Recordset rs = Query(RelationColumnsSql(GetDialect()), {relation});
    for (; !rs.Eof(); rs.MoveNext()) names.push_back(rs.Text("name"));
    return names;
}

long long Connection::ServerRoundTrips() const { return pg_ ? pg_->RoundTrips() : 0; }


}  // namespace suite
