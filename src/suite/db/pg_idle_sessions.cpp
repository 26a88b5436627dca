#include "suite/db/pg_idle_sessions.h"

#include <libpq-fe.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>
#include <utility>

#include "suite/db/pg_session.h"

namespace suite {
namespace {

using Clock = std::chrono::steady_clock;

// Every connection of a station reads and writes through its one session. Only while one of them
// holds a transaction does another get a second session, for the reads that must see only what is
// committed (a stock document's save), and the balance's reads aside get one each; those are kept
// a while for the next such reads, then ended, so an idle station holds one session of the server.
std::chrono::milliseconds spareLinger{10000};

struct Kept {
    std::unique_ptr<PgSession> session;
    Clock::time_point idleSince;
};

struct Pool {
    std::mutex lock;
    std::condition_variable wake;
    std::multimap<std::string, Kept> kept;
    std::map<std::string, int> held;  // lent or kept, by server
    bool closed = false;              // the process is ending
    pid_t owner = getpid();
    pid_t reaperOf = 0;  // the process whose thread ends spare sessions, when it runs

    // A process made by fork() shares its parent's sockets: the sessions it inherited are the
    // parent's, left to it untouched.
    void ForgetInherited() {
        if (owner == getpid()) return;
        for (auto& [server, k] : kept) k.session->Abandon();
        kept.clear();
        held.clear();
        owner = getpid();
        reaperOf = 0;
    }

    // Under `lock`: the spare sessions idle past the linger, taken out to be ended.
    std::vector<std::unique_ptr<PgSession>> TakeExpiredSpares(Clock::time_point now, bool& sparesLeft) {
        std::vector<std::unique_ptr<PgSession>> expired;
        sparesLeft = false;
        for (auto it = kept.begin(); it != kept.end();) {
            const std::string& server = it->first;
            const bool spare = kept.count(server) > 1;
            if (spare && now - it->second.idleSince >= spareLinger) {
                --held[server];
                expired.push_back(std::move(it->second.session));
                it = kept.erase(it);
                continue;
            }
            sparesLeft = sparesLeft || spare;
            ++it;
        }
        return expired;
    }

    // Under `lock`: a thread of this process ends the spares once they have lingered.
    void EnsureReaper() {
        if (reaperOf == getpid()) return;
        reaperOf = getpid();
        std::thread([this] {
            std::unique_lock<std::mutex> guard(lock);
            while (!closed && reaperOf == getpid()) {
                wake.wait_for(guard, std::min<std::chrono::milliseconds>(spareLinger, std::chrono::seconds(1)));
                bool sparesLeft = false;
                std::vector<std::unique_ptr<PgSession>> expired = TakeExpiredSpares(Clock::now(), sparesLeft);
                guard.unlock();
                expired.clear();
                guard.lock();
                if (!sparesLeft) break;
            }
            if (reaperOf == getpid()) reaperOf = 0;
        }).detach();
    }

    void CloseAll() {
        std::multimap<std::string, Kept> ending;
        {
            std::lock_guard<std::mutex> guard(lock);
            ending.swap(kept);
            closed = true;
        }
        wake.notify_all();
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
            std::unique_ptr<PgSession> session = std::move(it->second.session);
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
        if (!pool.closed && session->Reusable() && pool.kept.count(server) < 1 + kSpareSessions) {
            pool.kept.emplace(server, Kept{std::move(session), Clock::now()});
            if (pool.kept.count(server) > 1) pool.EnsureReaper();
            return;
        }
        --pool.held[server];
        ending = std::move(session);
    }
}

void SetSpareSessionLinger(std::chrono::milliseconds linger) {
    Pool& pool = ThePool();
    {
        std::lock_guard<std::mutex> guard(pool.lock);
        spareLinger = linger;
    }
    pool.wake.notify_all();
}

int SessionsHeld(const std::string& server) {
    Pool& pool = ThePool();
    std::lock_guard<std::mutex> guard(pool.lock);
    auto it = pool.held.find(server);
    return it == pool.held.end() ? 0 : it->second;
}

}  // namespace suite
