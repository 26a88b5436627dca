// A server session's failures in words a person can act on (pg_session.h): the sentence of a
// refused statement by its state, a lost connection, and which failures are worth a second try.
#include "suite/db/pg_session.h"

#include <libpq-fe.h>

#include <cctype>
#include <initializer_list>
#include <string>

#include "suite/db/pg_session_parts.h"

namespace suite {
namespace pg_session_parts {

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

}  // namespace pg_session_parts

using namespace pg_session_parts;

namespace {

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

// What a lost connection means for the statement it broke off: inside a transaction the
// transaction's work is undone; outside one a read or a setting changed nothing, while a
// statement that writes may have been made before the connection went.
std::string LostConnectionText(bool inTransaction, const std::string& sql) {
    if (inTransaction) return "数据库服务器连接已断开, 正在写入的内容已撤销";
    if (Reads(sql) || BeginsWith(sql, {"set", "begin", "rollback"})) return "数据库服务器连接已断开";
    return "数据库服务器连接已断开, 无法确认内容是否已写入, 请重新打开后核对";
}

}  // namespace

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

}  // namespace suite
