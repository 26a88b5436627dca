#include "suite/db/pg_idle_sessions.h"

#include <libpq-fe.h>
#include <unistd.h>

#include <mutex>
#include <utility>

#include "suite/db/pg_session.h"

namespace suite {
namespace {

// The station's session, and one for the reads its other connections make while the first holds a
// transaction (options, rights, look-ups): a session made anew for each of those would cost a
// login and cold caches every time.
constexpr size_t kKeptPerServer = 2;

struct Pool {
    std::mutex lock;
    std::multimap<std::string, std::unique_ptr<PgSession>> kept;
    std::map<std::string, int> held;  // lent or kept, by server
    bool closed = false;              // the process is ending
    pid_t owner = getpid();

    // A process made by fork() shares its parent's sockets: the sessions it inherited are the
    // parent's, left to it untouched.
    void ForgetInherited() {
        if (owner == getpid()) return;
        for (auto& [server, session] : kept) session->Abandon();
        kept.clear();
        held.clear();
        owner = getpid();
    }

    void CloseAll() {
        std::multimap<std::string, std::unique_ptr<PgSession>> ending;
        {
            std::lock_guard<std::mutex> guard(lock);
            ending.swap(kept);
            closed = true;
        }
    }
};

// Never destroyed, so that connections closed while the process ends still find it; the kept
// sessions themselves are ended properly when the process ends.
Pool& ThePool() {
    static Pool* pool = new Pool;
    return *pool;
}

struct CloseAtExit {
    CloseAtExit() { ThePool(); }
    ~CloseAtExit() { ThePool().CloseAll(); }
} closeAtExit;

}  // namespace

// The farewell comes first and the end of the socket after it, so reading once may not show it.
bool ServerEndedSession(pg_conn* conn) {
    for (int read = 0; read < 2; ++read) {
        if (PQstatus(conn) != CONNECTION_OK || !PQconsumeInput(conn)) return true;
        PQisBusy(conn);  // takes in what was read
    }
    return PQstatus(conn) != CONNECTION_OK;
}

std::unique_ptr<PgSession> BorrowSession(const std::string& server) {
    Pool& pool = ThePool();
    {
        std::lock_guard<std::mutex> guard(pool.lock);
        pool.ForgetInherited();
        auto it = pool.kept.find(server);
        if (it != pool.kept.end()) {
            std::unique_ptr<PgSession> session = std::move(it->second);
            pool.kept.erase(it);
            return session;
        }
    }
    auto session = std::make_unique<PgSession>(server);
    std::lock_guard<std::mutex> guard(pool.lock);
    ++pool.held[server];
    return session;
}

void GiveBackSession(const std::string& server, std::unique_ptr<PgSession> session) {
    if (!session) return;
    Pool& pool = ThePool();
    std::unique_ptr<PgSession> ending;
    {
        std::lock_guard<std::mutex> guard(pool.lock);
        pool.ForgetInherited();
        if (!pool.closed && session->Reusable() && pool.kept.count(server) < kKeptPerServer) {
            pool.kept.emplace(server, std::move(session));
            return;
        }
        --pool.held[server];
        ending = std::move(session);
    }
}

int SessionsHeld(const std::string& server) {
    Pool& pool = ThePool();
    std::lock_guard<std::mutex> guard(pool.lock);
    auto it = pool.held.find(server);
    return it == pool.held.end() ? 0 : it->second;
}

}  // namespace suite
