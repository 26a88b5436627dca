// Connection::OnServer, for the files that define the connection's members (database.h).
#pragma once

#include "suite/db/database.h"
#include "suite/db/engine_failure_text.h"
#include "suite/db/pg_idle_sessions.h"
#include "suite/db/pg_session.h"

namespace suite {

// Runs a call on the server session, keeping its failure as the last error. The session is
// borrowed for the call when the connection holds none, and given back after it unless a
// transaction is open on it then.
template <typename F>
auto Connection::OnServer(F&& call) -> decltype(call(std::declval<PgSession&>())) {
    struct GiveBackAfter {
        Connection* conn;
        ~GiveBackAfter() {
            if (conn && conn->pg_ && !conn->pg_->InTransaction()) conn->GiveBackSession();
        }
    } after{nullptr};
    try {
        if (!pg_) {
            pg_ = BorrowSession(parts_.server);
            pg_->SetLockTimeout(busyTimeoutMs_);
            after.conn = this;
        }
        return call(*pg_);
    } catch (const DbError& e) {
        lastError_ = ExplainedEngineFailure(e.Number(), e.what());
        if (lastError_ == e.what()) throw;
        throw DbError(e.Number(), lastError_, e.IndexName());
    }
}

}  // namespace suite
