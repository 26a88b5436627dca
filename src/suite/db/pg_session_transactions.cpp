// A server session's transactions (pg_session.h): begun with their lock in one round trip, their
// instant named for other sessions, committed or rolled back, and the time a lock is waited for.
#include "suite/db/pg_session.h"

#include <libpq-fe.h>

#include <string>

#include "suite/db/pg_pipeline.h"
#include "suite/db/pg_session_parts.h"

namespace suite {

using namespace pg_session_parts;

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

}  // namespace suite
