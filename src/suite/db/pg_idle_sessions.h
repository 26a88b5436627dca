// The server session of a station, lent to its connections one at a time.
//
// The module opens a connection for most of its services and windows; on a database server each
// session costs a login, cold catalogue caches and one of the server's limited connections. The
// connections of a process therefore share one session per server: a connection borrows it for a
// statement or a transaction and gives it back when idle, with its prepared statements kept. Only
// while one connection holds it (a transaction open) does another one get a session of its own,
// kept after it is given back for the next such read until it has been idle a while (ten seconds),
// then ended; so are the sessions of reads aside (suite/db/aside_read.h), up to kSpareSessions.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <string>

struct pg_conn;

namespace suite {

class PgSession;

// What a session has read from the catalogue about a relation a result's column comes from.
struct RelationNames {
    std::string table;                  // the relation's name when it is a table, else empty
    std::map<int, std::string> columns;  // its columns by number, as declared (pg_session.h)
};

// Whether the server ended `conn` while it was idle (restarted, or the session terminated): its
// farewell and the end of the socket wait to be read, which is done here without blocking.
bool ServerEndedSession(pg_conn* conn);

// The process's session of `server` when no connection holds it, else a new one. Throws DbError
// when the server cannot be reached.
std::unique_ptr<PgSession> BorrowSession(const std::string& server);

// Takes back a session no transaction is open on: kept as the process's session of `server`
// when it has none, as its spare when it has one (ended once idle past the linger), else ended.
void GiveBackSession(const std::string& server, std::unique_ptr<PgSession> session);

// The most spare sessions kept for the next reads aside: the balance's reads aside at once (its
// open supply in two ranges).
inline constexpr int kSpareSessions = 5;

// How long a spare session is kept idle before it is ended (tests shorten it).
void SetSpareSessionLinger(std::chrono::milliseconds linger);

// How many sessions of `server` the process holds now, lent or kept.
int SessionsHeld(const std::string& server);

}  // namespace suite
