// Server sessions of closed connections, kept for the next connection to the same server.
//
// The module opens a connection for most of its services and windows; on a database server each
// new session costs a login and cold catalogue caches (tens of milliseconds, more from another
// machine). A closed connection's session is therefore rolled back, cleared of everything it
// held (prepared statements, temporary tables, settings, advisory locks) and kept idle, so that
// the next connection starts where a new one would, without the cost.
#pragma once

#include <map>
#include <string>

struct pg_conn;

namespace suite {

// What a session has read from the catalogue about a relation a result's column comes from.
struct RelationNames {
    std::string table;                  // the relation's name when it is a table, else empty
    std::map<int, std::string> columns;  // its columns by number, as declared (pg_session.h)
};

// A session taken from the idle ones: empty (conn == nullptr) when none is kept for the server.
struct IdleSession {
    pg_conn* conn = nullptr;
    unsigned int citextOid = 0;
    std::map<unsigned int, RelationNames> tables;  // the relations it has met, by number
};

// Whether the server ended `conn` while it was idle (restarted, or the session terminated): its
// farewell and the end of the socket wait to be read, which is done here without blocking.
bool ServerEndedSession(pg_conn* conn);

// An idle session of `server` that is still connected, or an empty one.
IdleSession TakeIdleSession(const std::string& server);

// Keeps `session` for the next connection to `server`, or closes it when it cannot be cleared
// or enough are kept. Takes ownership of the connection.
void KeepIdleSession(const std::string& server, IdleSession session);

}  // namespace suite
