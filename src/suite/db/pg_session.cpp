// A server session's connection (pg_session.h): the server text checked, the session made or
// made again, its settings, the statements it keeps prepared and the settings sent around one.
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
#include "suite/db/pg_session_parts.h"

namespace suite {

using namespace pg_session_parts;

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

}  // namespace suite
