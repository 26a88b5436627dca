#include "suite/db/pg_session.h"

#include <libpq-fe.h>

#include <cctype>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "suite/db/pg_idle_sessions.h"
#include "suite/db/pg_pipeline.h"
#include "suite/db/pg_row.h"
#include "suite/db/sql_dialect.h"
#include "suite/db/sql_text.h"

namespace suite {
namespace {

constexpr int kStatementFailed = -2147217900;  // the client's "statement failed" number
constexpr int kUniqueViolation = 2067;         // as the embedded engine numbers it
constexpr int kConnectionLost = -2147467259;
constexpr int kStalePlan = -2147217899;  // a kept statement whose table changed since it was prepared
constexpr int kBusy = 5;  // as the embedded engine numbers it: DbError::IsBusy
constexpr int kDiskFull = 13;  // as the embedded engine numbers it: DbError::IsDiskFull
constexpr const char* kConnectTimeoutSeconds = "10";

std::string FirstLine(const char* text) {
    std::string s = text ? text : "";
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
}

// What the server or its client library reports reaches the person as our sentence first, the
// library's own text after it for whoever looks closer.
std::string ServerMessage(const std::string& sentence, const std::string& libraryText) {
    return libraryText.empty() ? sentence : sentence + ": " + libraryText;
}

// The same where we can say what happened and what to do: "数据库语句失败: 文字超出栏目的长度, …
// (value too long for type character varying(20))".
std::string ServerMessage(const std::string& sentence, const char* ourWords, const std::string& libraryText) {
    if (!ourWords) return ServerMessage(sentence, libraryText);
    return sentence + ": " + ourWords + (libraryText.empty() ? std::string() : " (" + libraryText + ")");
}

// Our words for a statement the server refused, by its state or the state's class; nullptr where
// only the server's text can tell (a rule of the account's own raising its message).
const char* RefusalWords(const char* state) {
    if (!state) return nullptr;
    static const std::pair<const char*, const char*> states[] = {
        {"22001", "文字超出栏目的长度, 内容未写入, 请缩短后再保存"},
        {"22003", "数值超出栏目能存的范围, 内容未写入, 请检查数量和金额"},
        {"23502", "缺少必须有的值, 内容未写入, 请补全后再保存"},
        {"23503", "相关的记录不存在或仍在使用, 内容未写入, 请刷新后再试"},
        {"23505", "同样的记录已经存在, 内容未写入, 请刷新后再试"},
        {"23514", "值不符合账套的约束, 内容未写入, 请检查后再保存"},
        {"40001", "与其他站点的写入冲突, 内容未写入, 请再试一次"},
        {"42501", "数据库用户没有这项操作的权限, 请联系管理员"},
        {"42P01", "账套缺少要用的表, 可能未建全或未升级, 请联系管理员"},
        {"57014", "语句被数据库服务器取消 (超时或由管理员取消), 请稍后再试"},
    };
    for (const auto& [code, words] : states)
        if (std::string(state) == code) return words;
    static const std::pair<const char*, const char*> classes[] = {
        {"22", "值的格式或范围不对, 内容未写入, 请检查输入"},
        {"53", "数据库服务器资源不足, 请稍后再试或联系管理员"},
        {"54", "语句超出数据库服务器的限制, 请缩小范围后再试"},
        {"57", "数据库服务器正在停止或重启, 请稍后再试"},
    };
    for (const auto& [code, words] : classes)
        if (std::string(state).rfind(code, 0) == 0) return words;
    return nullptr;
}

std::string ReadOnlyWords(const char* database) {
    return std::string("服务器上的账套数据库 ") + (database ? database : "") + " 只读, 内容未写入, 请联系管理员";
}

// The declared type and client type of a column of the server's type `oid`, named as the
// embedded engine declares them (the schema uses smallint only for BOOLEAN).
void DescribeType(unsigned int oid, unsigned int citext, FieldInfo& f) {
    switch (oid) {
        case kPgInt2: case kPgBool: f.declType = "BOOLEAN"; f.type = adBoolean; return;
        case kPgInt4: case kPgInt8: f.declType = "INTEGER"; f.type = adInteger; return;
        case kPgNumeric: f.declType = "NUMERIC"; f.type = adNumeric; return;
        case kPgFloat4: case kPgFloat8: f.declType = "REAL"; f.type = adDouble; return;
        case kPgDate: f.declType = "DATE"; f.type = adDate; return;
        case kPgTimestamp: case kPgTimestampTz: f.declType = "DATETIME"; f.type = adDBTimeStamp; return;
        case kPgBytea: f.declType = "BLOB"; f.type = adLongVarBinary; return;
        case kPgText: f.declType = "TEXT"; f.type = adVarWChar; return;
        case kPgBpchar: case kPgVarchar: f.declType = "VARCHAR"; f.type = adVarWChar; return;
        default:
            if (oid == citext) {
                f.declType = "VARCHAR";
                f.type = adVarWChar;
            }
    }
}

bool IsNumberType(unsigned int oid) {
    return oid == kPgInt2 || oid == kPgInt4 || oid == kPgInt8 || oid == kPgFloat4 || oid == kPgFloat8 || oid == kPgNumeric;
}

// Whether the server reads `text` as a number of the type `oid` (whole types take no fraction).
bool IsNumberText(unsigned int oid, const std::string& text) {
    auto d = Decimal::Parse(text);
    if (!d) return false;
    if (oid != kPgInt2 && oid != kPgInt4 && oid != kPgInt8) return true;
    size_t b = text.find_first_not_of(' '), e = text.find_last_not_of(' ');
    std::string digits = text.substr(b, e - b + 1);
    if (digits[0] == '-' || digits[0] == '+') digits.erase(0, 1);
    return !digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos;
}

// Whether the statement's first word is one of `words` (lower case).
bool BeginsWith(const std::string& sql, std::initializer_list<const char*> words) {
    size_t b = sql.find_first_not_of(" \t\r\n(");
    if (b == std::string::npos) return false;
    auto starts = [&](const char* word) {
        size_t n = std::char_traits<char>::length(word);
        if (sql.size() < b + n) return false;
        for (size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(sql[b + i])) != word[i]) return false;
        return sql.size() == b + n || !std::isalnum(static_cast<unsigned char>(sql[b + n]));
    };
    for (const char* word : words)
        if (starts(word)) return true;
    return false;
}

// A statement that only reads: it begins with SELECT or WITH.
bool Reads(const std::string& serverSql) { return BeginsWith(serverSql, {"select", "with"}); }

// What a lost connection means for the statement it broke off: inside a transaction the
// transaction's work is undone; outside one a read or a setting changed nothing, while a
// statement that writes may have been made before the connection went.
std::string LostConnectionText(bool inTransaction, const std::string& sql) {
    if (inTransaction) return "数据库服务器连接已断开, 正在写入的内容已撤销";
    if (Reads(sql) || BeginsWith(sql, {"set", "begin", "rollback"})) return "数据库服务器连接已断开";
    return "数据库服务器连接已断开, 无法确认内容是否已写入, 请重新打开后核对";
}

struct ResultGuard {
    PGresult* r;
    ~ResultGuard() { PQclear(r); }
};

bool IsNameChar(unsigned char c) { return std::isalnum(c) || c == '_' || c >= 0x80; }

// The spelling the statement gives a name the server folded to lower case; the folded name when
// the statement spells it no other way. Texts between apostrophes are no names.
std::string SpelledInStatement(const std::string& sql, const std::string& folded) {
    size_t i = 0;
    while (i < sql.size()) {
        if (sql[i] == '\'') {
            i = sql.find('\'', i + 1);
            if (i == std::string::npos) break;
            ++i;
            continue;
        }
        if (!IsNameChar(static_cast<unsigned char>(sql[i])) || std::isdigit(static_cast<unsigned char>(sql[i]))) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < sql.size() && IsNameChar(static_cast<unsigned char>(sql[end]))) ++end;
        std::string word = sql.substr(i, end - i);
        if (word != folded && FoldedName(word) == folded) return word;
        i = end;
    }
    return folded;
}

}  // namespace

std::string CheckedServerText(const std::string& server) {
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(server.c_str(), &error);
    if (!options) {
        std::string why = error ? FirstLine(error) : std::string("内存不足");
        if (error) PQfreemem(error);
        throw Error(-1, ServerMessage("连接串格式错误", why));
    }
    std::string rebuilt;
    bool secret = false;
    for (const PQconninfoOption* o = options; o->keyword; ++o) {
        if (!o->val) continue;
        const std::string keyword = o->keyword;
        if (keyword == "password" || keyword == "passfile") {
            secret = true;
            continue;
        }
        std::string value;
        for (const char* c = o->val; *c; ++c) {
            if (*c == '\\' || *c == '\'') value += '\\';
            value += *c;
        }
        rebuilt += (rebuilt.empty() ? "" : " ") + keyword + "='" + value + "'";
    }
    PQconninfoFree(options);
    if (secret)
        throw Error(-1, "连接串不能含口令: 口令请放在口令文件 (~/.pgpass 或 PGPASSFILE) 或环境变量 PGPASSWORD 中");
    return rebuilt;
}

PgSession::PgSession(const std::string& server) : server_(server) { Connect(); }

PgSession::~PgSession() {
    EndTransaction();
    if (conn_) PQfinish(conn_);
}

// The transaction is over, however it ended.
void PgSession::EndTransaction() {
    inTransaction_ = false;
    citextSeenInTransaction_ = false;
}

bool PgSession::Reusable() const {
    return conn_ && !inTransaction_ && PQstatus(conn_) == CONNECTION_OK && PQtransactionStatus(conn_) == PQTRANS_IDLE &&
           !PQisBusy(conn_);
}

void PgSession::Connect() {
    if (conn_) PQfinish(conn_);
    // The account's text comes last so that what it says wins over our defaults.
    const char* keys[] = {"connect_timeout", "application_name", "dbname", nullptr};
    const char* values[] = {kConnectTimeoutSeconds, "plenmor", server_.c_str(), nullptr};
    conn_ = PQconnectdbParams(keys, values, 1);
    if (PQstatus(conn_) != CONNECTION_OK) {
        std::string detail = FirstLine(PQerrorMessage(conn_));
        bool login = detail.find("authentication") != std::string::npos ||
                     detail.find("password") != std::string::npos || detail.find("role") != std::string::npos;
        PQfinish(conn_);
        conn_ = nullptr;
        throw DbError(kConnectionLost,
                      login ? ServerMessage("数据库服务器拒绝登录", "用户或密码不对, 或该用户不能使用这个数据库; 请检查账套的服务器连接设置", detail)
                            : ServerMessage("无法连接数据库服务器", "服务器没有回应, 或没有这个数据库; 请确认服务器在运行并检查账套的服务器连接设置", detail));
    }
    // The server's notices (its farewell to an ended session among them) are not the person's:
    // what fails reaches them as a DbError.
    PQsetNoticeProcessor(conn_, [](void*, const char*) {}, nullptr);
    SetUp();
    citextOid_ = 0;
    LookUpCitext();
}

// The session's settings, in one round trip: on a new session and on a kept one, whose settings
// were reset when its last connection closed.
void PgSession::SetUp() {
    prepared_.clear();
    EndTransaction();
    const std::string settings =
        "SET client_encoding = 'UTF8'; SET search_path = public; SET DateStyle = ISO; "
        "SET client_min_messages = warning; SET lock_timeout = " + std::to_string(lockTimeoutMs_);
    sessionLockTimeoutMs_ = -1;
    ResultGuard setup{Exec(settings.c_str())};
    if (PQresultStatus(setup.r) != PGRES_COMMAND_OK) Fail(setup.r, "SET search_path");
    sessionLockTimeoutMs_ = lockTimeoutMs_;
}

// A statement outside a transaction would otherwise wait for a held row without end (a number's
// take): the time-out the connection wants goes with it when the session has another. The server
// plans each of a statement's first runs anew for its values; one that keeps one plan has it
// made on its first run, with the choice set around the statement alone.
PgSession::Around PgSession::AroundStatement(bool onePlan) const {
    Around around;
    if (inTransaction_) {
        around.before.push_back("SAVEPOINT plenmor_statement");
        around.after.push_back("RELEASE SAVEPOINT plenmor_statement");
    } else if (lockTimeoutMs_ != sessionLockTimeoutMs_) {
        around.before.push_back("SET lock_timeout = " + std::to_string(lockTimeoutMs_));
        around.setsLockTimeout = true;
    }
    if (onePlan) {
        around.before.push_back("SET plan_cache_mode = force_generic_plan");
        around.after.insert(around.after.begin(), "RESET plan_cache_mode");
    }
    return around;
}

bool PgSession::Send(PgPipeline& pipe, const std::vector<std::string>& commands) {
    for (const std::string& c : commands)
        if (!pipe.Command(c.c_str())) return false;
    return true;
}

// Outside a transaction the settings sent with a statement stay only when it ran: a failed one
// takes them back with it (or the server may have ended the session).
void PgSession::Settled(const Around& around, bool ran) {
    if (around.setsLockTimeout) sessionLockTimeoutMs_ = ran ? lockTimeoutMs_ : -1;
}

// A session that sets up a new account installs the type itself, after it connected.
void PgSession::LookUpCitext() {
    ResultGuard type{Exec("SELECT oid FROM pg_type WHERE typname = 'citext'")};
    if (PQresultStatus(type.r) == PGRES_TUPLES_OK && PQntuples(type.r) > 0)
        citextOid_ = static_cast<unsigned int>(std::stoul(PQgetvalue(type.r, 0, 0)));
    citextSeenInTransaction_ = inTransaction_;
}

// A connection that dropped outside a transaction, or that the server ended since the last
// statement, is made again; inside a transaction, the work of the transaction is gone and the
// caller must roll back first.
void PgSession::EnsureConnected() {
    if (conn_ && PQstatus(conn_) == CONNECTION_OK && (inTransaction_ || !ServerEndedSession(conn_))) return;
    if (inTransaction_) throw DbError(kConnectionLost, "数据库服务器连接已断开, 正在写入的内容已撤销");
    Connect();
}

void PgSession::Fail(PGresult* result, const std::string& sql) {
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
        std::string detail = FirstLine(conn_ ? PQerrorMessage(conn_) : "");
        prepared_.clear();
        throw DbError(kConnectionLost, ServerMessage(LostConnectionText(inTransaction_, sql), detail));
    }
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const char* primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    std::string message = FirstLine(primary ? primary : PQerrorMessage(conn_));
    // A busy or full server is explained by the connection, as the embedded engine's is.
    // Two stations each waiting for the other's lock: the server gives up one of them.
    if (state && (std::string(state) == "55P03" || std::string(state) == "40P01")) throw DbError(kBusy, message);
    if (state && std::string(state) == "53100") throw DbError(kDiskFull, message);
    // A database made read-only (default_transaction_read_only, a standby) refuses every write;
    // name it, for the person can do nothing about it but tell who keeps the server.
    if (state && std::string(state) == "25006")
        throw DbError(kStatementFailed, ServerMessage("数据库语句失败", ReadOnlyWords(PQdb(conn_)).c_str(), message));
    const char* function = result ? PQresultErrorField(result, PG_DIAG_SOURCE_FUNCTION) : nullptr;
    if (state && std::string(state) == "0A000" && function && std::string(function) == "RevalidateCachedQuery")
        throw DbError(kStalePlan, ServerMessage("数据库语句失败", message));
    if (state && std::string(state) == "23505") {
        const char* constraint = PQresultErrorField(result, PG_DIAG_CONSTRAINT_NAME);
        std::string index = constraint && *constraint ? constraint : "PRIMARY KEY";
        throw DbError(kUniqueViolation, ServerMessage("数据库语句失败", RefusalWords(state), message) + " (index " + index + ")",
                      index);
    }
    throw DbError(kStatementFailed, ServerMessage("数据库语句失败", RefusalWords(state), message));
}

PGresult* PgSession::Checked(PGresult* result, const std::string& sql) {
    ExecStatusType status = PQresultStatus(result);
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return result;
    try {
        Fail(result, sql);
    } catch (...) {
        PQclear(result);
        throw;
    }
}

const PgSession::Prepared& PgSession::Prepare(const std::string& sql) {
    if (auto it = prepared_.find(sql); it != prepared_.end()) return it->second;
    if (citextOid_ == 0) LookUpCitext();
    ServerStatement statement = ToServerSql(sql);
    Prepared p{"p" + std::to_string(prepared_.size() + 1), statement.parameters, Reads(statement.text), {}, {}, {}};
    // Prepared and described in one round trip; inside a transaction under the statement's
    // savepoint, so that a statement the server refuses leaves the transaction usable.
    PGresult* prepared = nullptr;
    PGresult* described = nullptr;
    {
        PgPipeline pipe(conn_);
        bool sent = pipe.Entered() && (!inTransaction_ || pipe.Command("SAVEPOINT plenmor_statement")) &&
                    PQsendPrepare(conn_, p.name.c_str(), statement.text.c_str(), 0, nullptr) == 1 &&
                    PQsendDescribePrepared(conn_, p.name.c_str()) == 1 &&
                    (!inTransaction_ || pipe.Command("RELEASE SAVEPOINT plenmor_statement")) && pipe.Sync();
        CountRoundTrip();
        if (!sent) Fail(nullptr, sql);
        if (inTransaction_) PQclear(pipe.Next());
        prepared = pipe.Next();
        described = pipe.Next();
        if (inTransaction_) PQclear(pipe.Next());
    }
    ResultGuard preparedGuard{prepared}, describedGuard{described};
    for (PGresult* r : {prepared, described}) {
        if (PQresultStatus(r) == PGRES_COMMAND_OK) continue;
        UndoStatement();
        Fail(r == described && PQresultStatus(prepared) != PGRES_COMMAND_OK ? prepared : r, sql);
    }
    for (int i = 0; i < PQnparams(described); ++i) p.types.push_back(PQparamtype(described, i));
    // The columns are described now, while the connection is free to look up their tables.
    p.fields = Fields(described, p.columnTypes, sql);
    return prepared_.emplace(sql, p).first->second;
}

// Inside a transaction a refused statement is undone to its savepoint; the transaction goes on.
// A read whose receiver gave up may have ended, its savepoint released, before the server heard
// of it: then nothing failed and there is nothing to undo.
void PgSession::UndoStatement() {
    if (inTransaction_ && conn_ && PQstatus(conn_) == CONNECTION_OK && PQtransactionStatus(conn_) == PQTRANS_INERROR)
        PQclear(Exec("ROLLBACK TO SAVEPOINT plenmor_statement"));
}

void PgSession::CountRoundTrip() {
    ++roundTrips_;
    CountServerRoundTrip();
}

PGresult* PgSession::Exec(const char* sql) {
    CountRoundTrip();
    return PQexec(conn_, sql);
}

// A session lost under a read outside a transaction (the server ended it, the network broke)
// is only noticed when the read is sent; nothing was changed or handed over, so the read is
// sent once more on a new session.
bool PgSession::MayReadAgain(const DbError& e, const std::string& sql) const {
    return e.Number() == kConnectionLost && !inTransaction_ && conn_ && PQstatus(conn_) != CONNECTION_OK &&
           Reads(ToServerSql(sql).text);
}

// A kept statement over a table whose columns changed since ("select *" after a column was
// added) is refused by the server; the statements are prepared again, as the embedded engine does.
bool PgSession::ForgetStalePlans(const DbError& e) {
    if (e.Number() != kStalePlan || !conn_ || PQstatus(conn_) != CONNECTION_OK) return false;
    PQclear(Exec("DEALLOCATE ALL"));
    prepared_.clear();
    tables_.clear();
    return true;
}

PGresult* PgSession::Run(const std::string& sql, const Params& params) {
    try {
        return RunOnce(sql, params);
    } catch (const DbError& e) {
        if (!MayReadAgain(e, sql) && !ForgetStalePlans(e)) throw;
    }
    return RunOnce(sql, params);
}

PGresult* PgSession::RunOnce(const std::string& sql, const Params& params) {
    EnsureConnected();
    const Prepared& p = Prepare(sql);
    Values v = Bound(p, params, sql);
    const int n = static_cast<int>(v.values.size());
    const Around around = AroundStatement(false);
    if (around.Empty()) {
        CountRoundTrip();
        return Checked(PQexecPrepared(conn_, p.name.c_str(), n, v.values.data(), nullptr, nullptr, 0), sql);
    }
    // The statement with what goes around it, in one round trip.
    PGresult* result = nullptr;
    {
        PgPipeline pipe(conn_);
        bool sent = pipe.Entered() && Send(pipe, around.before) &&
                    PQsendQueryPrepared(conn_, p.name.c_str(), n, v.values.data(), nullptr, nullptr, 0) == 1 &&
                    Send(pipe, around.after) && pipe.Sync();
        CountRoundTrip();
        if (!sent) {
            Settled(around, false);
            Fail(nullptr, sql);
        }
        for (size_t i = 0; i < around.before.size(); ++i) PQclear(pipe.Next());
        result = pipe.Next();
        for (size_t i = 0; i < around.after.size(); ++i) PQclear(pipe.Next());
    }
    ExecStatusType status = PQresultStatus(result);
    Settled(around, status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK);
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return result;
    ResultGuard failed{result};
    UndoStatement();
    Fail(result, sql);
}

PgSession::Values PgSession::Bound(const Prepared& p, const Params& params, const std::string& sql) const {
    if (p.parameters != static_cast<int>(params.size())) throw DbError(kStatementFailed, "参数个数不符: " + sql);
    Values out;
    out.texts.resize(params.size());
    out.values.assign(params.size(), nullptr);
    for (size_t i = 0; i < params.size(); ++i) {
        const Param& v = params[i];
        std::string& text = out.texts[i];
        if (std::holds_alternative<Null>(v)) continue;
        if (auto n = std::get_if<long long>(&v)) text = std::to_string(*n);
        else if (auto s = std::get_if<std::string>(&v)) text = *s;
        else text = std::get<Decimal>(v).ToString();
        // The embedded engine keeps a blank typed into a number or date column as a text
        // that equals nothing; here such a column holds no text, so a blank is no value.
        if (!IsTextType(p.types[i], citextOid_) && text.find_first_not_of(' ') == std::string::npos) continue;
        // A read that compares a number with a text that is no number (a key typed wrong) finds
        // nothing on the embedded engine; the server would refuse the text, so it is no value here.
        // A write keeps the server's refusal: such a text is never stored in a number.
        if (p.reads && IsNumberType(p.types[i]) && !IsNumberText(p.types[i], text)) continue;
        out.values[i] = text.c_str();
    }
    return out;
}

// The rows come one by one (the client's single-row mode), so no result holds them all. A
// receiver that gives up stops the statement; what the server still sends is read and dropped.
std::vector<FieldInfo> PgSession::ReadRows(const std::string& sql, const Params& params,
                                           const Connection::FieldsSink& onFields, const Connection::SqlRowSink& onRow,
                                           bool onePlan) {
    bool told = false;
    try {
        return ReadRowsOnce(sql, params, onFields, onRow, onePlan, told);
    } catch (const DbError& e) {
        if (told || (!MayReadAgain(e, sql) && !ForgetStalePlans(e))) throw;
    }
    return ReadRowsOnce(sql, params, onFields, onRow, onePlan, told);
}

std::vector<FieldInfo> PgSession::ReadRowsOnce(const std::string& sql, const Params& params,
                                               const Connection::FieldsSink& onFields,
                                               const Connection::SqlRowSink& onRow, bool onePlan, bool& told) {
    EnsureConnected();
    const Prepared& p = Prepare(sql);
    std::vector<FieldInfo> fields = p.fields;
    Values v = Bound(p, params, sql);
    const int n = static_cast<int>(v.values.size());
    // What goes around the read (its savepoint inside a transaction) travels with it, in one
    // round trip.
    const Around around = AroundStatement(onePlan);
    std::optional<PgPipeline> pipe;
    if (!around.Empty()) pipe.emplace(conn_);
    bool sent = (!pipe || (pipe->Entered() && Send(*pipe, around.before))) &&
                PQsendQueryPrepared(conn_, p.name.c_str(), n, v.values.data(), nullptr, nullptr, 0) == 1 &&
                (!pipe || (Send(*pipe, around.after) && pipe->Sync()));
    CountRoundTrip();
    try {
        if (!sent) Fail(nullptr, sql);
        if (pipe)
            for (size_t i = 0; i < around.before.size(); ++i) PQclear(pipe->Next());
        PQsetSingleRowMode(conn_);
        while (PGresult* raw = PQgetResult(conn_)) {
            ResultGuard r{raw};
            ExecStatusType status = PQresultStatus(raw);
            if (status != PGRES_SINGLE_TUPLE && status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
                Fail(raw, sql);
            if (!told) {
                told = true;
                if (onFields) onFields(fields);
            }
            PgRow row(raw, p.columnTypes);
            for (int r = 0; r < PQntuples(raw); ++r) {
                row.MoveTo(r);
                TypeUntypedColumns(row, fields);
                onRow(row);
            }
        }
        if (pipe) {
            PGresult* refused = nullptr;
            for (size_t i = 0; i < around.after.size(); ++i) {
                PGresult* r = pipe->Next();
                if (!refused && PQresultStatus(r) != PGRES_COMMAND_OK) refused = r;
                else PQclear(r);
            }
            pipe->EndOfSync();
            ResultGuard refusal{refused};
            if (refused) Fail(refused, sql);
        }
        Settled(around, true);
        return fields;
    } catch (...) {
        Settled(around, false);
        Drain();
        pipe.reset();
        UndoStatement();
        throw;
    }
}

// Stops a statement whose rows are still coming and reads what is left, so the connection can
// take the next statement.
void PgSession::Drain() {
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK) return;
    if (PQisBusy(conn_)) {
        if (PGcancel* cancel = PQgetCancel(conn_)) {
            char error[256];
            PQcancel(cancel, error, sizeof error);
            PQfreeCancel(cancel);
        }
    }
    while (PGresult* rest = PQgetResult(conn_)) PQclear(rest);
}

long long PgSession::Execute(const std::string& sql, const Params& params) {
    ResultGuard r{Run(sql, params)};
    const char* changed = PQcmdTuples(r.r);
    return changed && *changed ? std::stoll(changed) : 0;
}

long long PgSession::ExecuteAll(const std::vector<Statement>& statements) { return ExecuteAll(statements, nullptr); }

long long PgSession::ExecuteAll(const std::vector<Statement>& statements, std::vector<Recordset>* rows,
                                bool onePlan) {
    try {
        return ExecuteAllOnce(statements, rows, onePlan);
    } catch (const DbError& e) {
        if (!ForgetStalePlans(e)) throw;
    }
    return ExecuteAllOnce(statements, rows, onePlan);
}

// Outside a transaction what travels between two syncs is a transaction of its own; inside one,
// the statements go between a savepoint and its release.
long long PgSession::ExecuteAllOnce(const std::vector<Statement>& statements, std::vector<Recordset>* rows,
                                    bool onePlan) {
    if (statements.empty()) return 0;
    EnsureConnected();
    std::vector<const Prepared*> prepared;
    std::vector<Values> values;
    for (const Statement& s : statements) {
        prepared.push_back(&Prepare(s.sql));
        values.push_back(Bound(*prepared.back(), s.params, s.sql));
    }
    std::vector<PGresult*> results;
    const Around around = AroundStatement(onePlan);
    {
        PgPipeline pipe(conn_);
        bool sent = pipe.Entered() && Send(pipe, around.before);
        for (size_t i = 0; sent && i < statements.size(); ++i)
            sent = PQsendQueryPrepared(conn_, prepared[i]->name.c_str(), static_cast<int>(values[i].values.size()),
                                       values[i].values.data(), nullptr, nullptr, 0) == 1;
        sent = sent && Send(pipe, around.after) && pipe.Sync();
        CountRoundTrip();
        if (!sent) {
            Settled(around, false);
            Fail(nullptr, statements.front().sql);
        }
        for (size_t i = 0; i < around.before.size(); ++i) PQclear(pipe.Next());
        for (size_t i = 0; i < statements.size(); ++i) results.push_back(pipe.Next());
        for (size_t i = 0; i < around.after.size(); ++i) PQclear(pipe.Next());
    }
    long long changed = 0;
    size_t failed = results.size();
    for (size_t i = 0; i < results.size(); ++i) {
        ExecStatusType status = PQresultStatus(results[i]);
        if (failed == results.size() && status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) failed = i;
        const char* rows = results[i] ? PQcmdTuples(results[i]) : nullptr;
        if (rows && *rows) changed += std::stoll(rows);
    }
    if (rows && failed == results.size()) {
        rows->clear();
        for (size_t i = 0; i < results.size(); ++i) {
            std::vector<FieldInfo> fields = prepared[i]->fields;
            std::vector<std::vector<FieldValue>> read;
            PgRow row(results[i], prepared[i]->columnTypes);
            for (int r = 0; r < PQntuples(results[i]); ++r) {
                row.MoveTo(r);
                TypeUntypedColumns(row, fields);
                read.emplace_back();
                ReadValues(row, read.back());
            }
            rows->emplace_back(std::move(fields), std::move(read));
        }
    }
    for (size_t i = 0; i < results.size(); ++i)
        if (i != failed) PQclear(results[i]);
    Settled(around, failed == results.size());
    if (failed == results.size()) return changed;
    ResultGuard guard{results[failed]};
    UndoStatement();
    Fail(results[failed], statements[failed].sql);
}

void PgSession::Script(const std::string& sql) {
    EnsureConnected();
    ServerStatement statement = ToServerSql(sql);
    PQclear(Checked(Exec(statement.text.c_str()), sql));
}

void PgSession::Begin(const std::string& lockStatement, const std::string& beginning) {
    EnsureConnected();
    // A lock another station holds is waited for as long as the busy timeout, as on the embedded
    // engine; set with the transaction's beginning and its lock taken, in the same round trip.
    std::string begin = beginning + "; SET LOCAL lock_timeout = " + std::to_string(lockTimeoutMs_);
    if (!lockStatement.empty()) begin += "; " + ToServerSql(lockStatement).text;
    PGresult* begun = Exec(begin.c_str());
    if (PQstatus(conn_) != CONNECTION_OK) {
        // The server ended the session just before: nothing was written yet, so a new one goes on.
        PQclear(begun);
        Connect();
        begun = Exec(begin.c_str());
    }
    inTransaction_ = true;
    try {
        PQclear(Checked(begun, "BEGIN"));
    } catch (...) {
        Rollback();
        throw;
    }
}

// Outside a statement's savepoint: the server names only a transaction's own instant.
std::string PgSession::ExportSnapshot() {
    EnsureConnected();
    ResultGuard named{Checked(Exec("SELECT pg_export_snapshot()"), "SELECT pg_export_snapshot()")};
    if (PQntuples(named.r) != 1 || PQgetisnull(named.r, 0, 0)) throw DbError(3034, "服务器没有给出时刻的名称。");
    return PQgetvalue(named.r, 0, 0);
}

// Zero would wait for ever on the server; the embedded engine does not wait at all.
void PgSession::SetLockTimeout(int milliseconds) { lockTimeoutMs_ = milliseconds < 1 ? 1 : milliseconds; }

void PgSession::Commit() {
    EnsureConnected();
    EndTransaction();
    PGresult* result = Exec("COMMIT");
    if (PQresultStatus(result) != PGRES_COMMAND_OK && (!conn_ || PQstatus(conn_) != CONNECTION_OK)) {
        // The commit was sent: the server may have made it before the connection went, so the
        // person must not be told the work was undone.
        std::string detail = FirstLine(conn_ ? PQerrorMessage(conn_) : "");
        PQclear(result);
        prepared_.clear();
        throw DbError(kConnectionLost,
                      ServerMessage("数据库服务器连接在提交时断开, 无法确认内容是否已写入, 请重新打开后核对", detail));
    }
    PQclear(Checked(result, "COMMIT"));
}

void PgSession::Rollback() {
    // A code type the transaction made is gone with it (an account's set-up or copy tried again
    // makes it anew, under another number).
    if (citextSeenInTransaction_) citextOid_ = 0;
    EndTransaction();
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK) return;  // the server rolled back already
    PQclear(Exec("ROLLBACK"));
}

const RelationNames& PgSession::Relation(unsigned int oid) {
    if (auto it = tables_.find(oid); it != tables_.end()) return it->second;
    std::string text = std::to_string(oid);
    const char* values[] = {text.c_str()};
    CountRoundTrip();
    ResultGuard r{PQexecParams(conn_,
                               "SELECT CASE WHEN c.relkind IN ('r', 'p') THEN c.relname END, a.attnum,"
                               " coalesce(d.description, CAST(a.attname AS text))"
                               " FROM pg_class c JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0"
                               " AND NOT a.attisdropped LEFT JOIN pg_description d ON d.objoid = c.oid"
                               " AND d.classoid = 'pg_class'::regclass AND d.objsubid = a.attnum WHERE c.oid = $1::oid",
                               1, nullptr, values, nullptr, nullptr, 0)};
    RelationNames names;
    const int rows = PQresultStatus(r.r) == PGRES_TUPLES_OK ? PQntuples(r.r) : 0;
    for (int i = 0; i < rows; ++i) {
        names.table = PQgetvalue(r.r, i, 0);
        names.columns[std::atoi(PQgetvalue(r.r, i, 1))] = PQgetvalue(r.r, i, 2);
    }
    return tables_[oid] = std::move(names);
}

std::vector<FieldInfo> PgSession::Fields(PGresult* result, std::vector<unsigned int>& types, const std::string& sql) {
    const int n = PQnfields(result);
    std::vector<FieldInfo> fields(static_cast<size_t>(n));
    types.assign(static_cast<size_t>(n), 0);
    for (int i = 0; i < n; ++i) {
        FieldInfo& f = fields[static_cast<size_t>(i)];
        f.name = PQfname(result, i);
        types[static_cast<size_t>(i)] = PQftype(result, i);
        unsigned int table = PQftable(result, i);
        std::string declared;
        if (table != InvalidOid) {
            const RelationNames& names = Relation(table);
            f.baseTable = names.table;
            auto column = names.columns.find(PQftablecol(result, i));
            if (column != names.columns.end() && FoldedName(column->second) == f.name) declared = column->second;
        }
        f.name = declared.empty() ? SpelledInStatement(sql, f.name) : declared;
        DescribeType(types[static_cast<size_t>(i)], citextOid_, f);
        // Computed columns carry no declared type, as on the embedded engine; a value that comes
        // from no relation at all is typed by its first value there too (Row), so that a column
        // with no value in it is no number either.
        if (f.baseTable.empty()) f.declType.clear();
        if (table == InvalidOid) f.type = adEmpty;
        f.attributes = f.baseTable.empty() ? adFldIsNullable : (adFldUpdatable | adFldIsNullable);
    }
    return fields;
}

}  // namespace suite
