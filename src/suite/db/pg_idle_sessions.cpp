#include "suite/db/pg_idle_sessions.h"

#include <libpq-fe.h>

#include <map>
#include <mutex>
#include <utility>

#include "suite/db/pg_pipeline.h"

namespace suite {
namespace {

// Enough for the connections a window opens and closes one after another; more would only hold
// server connections that nobody uses.
constexpr size_t kKeptPerServer = 4;

struct Pool {
    std::mutex lock;
    std::multimap<std::string, IdleSession> idle;
    bool closed = false;  // the process is ending

    void CloseAll() {
        std::lock_guard<std::mutex> guard(lock);
        for (auto& [server, session] : idle) PQfinish(session.conn);
        idle.clear();
        closed = true;
    }
};

// Never destroyed, so that connections closed while the process ends still find it; the idle
// sessions themselves are ended properly when the process ends.
Pool& ThePool() {
    static Pool* pool = new Pool;
    return *pool;
}

struct CloseAtExit {
    CloseAtExit() { ThePool(); }
    ~CloseAtExit() { ThePool().CloseAll(); }
} closeAtExit;

bool StillConnected(pg_conn* conn) {
    return !ServerEndedSession(conn) && PQtransactionStatus(conn) == PQTRANS_IDLE && !PQisBusy(conn);
}

bool Succeeded(PGresult* result) {
    ExecStatusType status = PQresultStatus(result);
    PQclear(result);
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

// Leaves nothing of the connection that used the session: its open transaction is rolled back,
// its prepared statements, temporary tables, cursors, settings and locks dropped.
bool Cleared(pg_conn* conn) {
    if (PQstatus(conn) != CONNECTION_OK || PQisBusy(conn)) return false;
    if (PQtransactionStatus(conn) != PQTRANS_IDLE) {
        CountServerRoundTrip();
        if (!Succeeded(PQexec(conn, "ROLLBACK"))) return false;
    }
    CountServerRoundTrip();
    return PQtransactionStatus(conn) == PQTRANS_IDLE && Succeeded(PQexec(conn, "DISCARD ALL"));
}

}  // namespace

// The farewell comes first and the end of the socket after it, so reading once may not show it.
bool ServerEndedSession(pg_conn* conn) {
    for (int read = 0; read < 2; ++read) {
        if (PQstatus(conn) != CONNECTION_OK || !PQconsumeInput(conn)) return true;
        PQisBusy(conn);  // takes in what was read
    }
    return PQstatus(conn) != CONNECTION_OK;
}

IdleSession TakeIdleSession(const std::string& server) {
    Pool& pool = ThePool();
    std::lock_guard<std::mutex> guard(pool.lock);
    for (auto it = pool.idle.find(server); it != pool.idle.end() && it->first == server;) {
        IdleSession session = std::move(it->second);
        it = pool.idle.erase(it);
        if (StillConnected(session.conn)) return session;
        PQfinish(session.conn);
    }
    return {};
}

void KeepIdleSession(const std::string& server, IdleSession session) {
    if (!session.conn) return;
    Pool& pool = ThePool();
    if (Cleared(session.conn)) {
        std::lock_guard<std::mutex> guard(pool.lock);
        if (!pool.closed && pool.idle.count(server) < kKeptPerServer) {
            pool.idle.emplace(server, std::move(session));
            return;
        }
    }
    PQfinish(session.conn);
}

}  // namespace suite
