// Statements sent to the server together, in the client library's pipeline mode: what is queued
// travels in one round trip at Sync, and the results come back in the order sent. After a failed
// statement the server skips the rest up to the sync (their results say "aborted").
#pragma once

struct pg_conn;
struct pg_result;

namespace suite {

// Counts a round trip to a server in the process's total (ServerRoundTripsInProcess).
void CountServerRoundTrip();

class PgPipeline {
public:
    // Enters pipeline mode; Entered says whether the connection could.
    explicit PgPipeline(pg_conn* conn);
    // Reads whatever is still coming and leaves pipeline mode.
    ~PgPipeline();
    PgPipeline(const PgPipeline&) = delete;
    PgPipeline& operator=(const PgPipeline&) = delete;

    bool Entered() const { return entered_; }
    // Queues a statement without values (a savepoint, a setting).
    bool Command(const char* sql);
    // Marks the end of what goes together and sends it.
    bool Sync();
    // The next statement's result, owned by the caller: the last result it gave before its end
    // (null when the connection gave none). Rows of a statement in single-row mode are read by
    // the caller with PQgetResult instead.
    pg_result* Next();
    // Reads up to and with the next sync's mark.
    void EndOfSync();

private:
    pg_conn* conn_;
    bool entered_ = false;
    int syncsSent_ = 0, syncsRead_ = 0;
};

}  // namespace suite
