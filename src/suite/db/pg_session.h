// A connection to an account on a database server, behind suite::Connection.
//
// Statements arrive in the module's own forms and are rewritten by ToServerSql; values travel as
// text and the server gives them the type their place in the statement asks for. Inside a
// transaction every statement runs under a savepoint, so that a refused statement (a code taken
// already) leaves the transaction usable, as on the embedded engine.
//
// Server failures become DbError with a message a person can act on: the server cannot be
// reached, it refused the login, a statement failed, or the connection dropped (then what was
// being written is rolled back and the next call connects again).
//
// The connections of a process share one session of a server (pg_idle_sessions.h).
//
// A lock another station holds is waited for as long as the connection's busy time-out, inside a
// transaction (set with its beginning) and outside one (the session's own setting, sent with the
// next statement when the connection that borrowed the session wants another).
//
// Result columns are named as the embedded engine names them, where the server folds names to
// lower case: a table's column as the table declares it (the comment the dialect left on it), any
// other (an alias) as the statement spells it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "suite/db/database.h"
#include "suite/db/pg_idle_sessions.h"

struct pg_conn;
struct pg_result;

namespace suite {

class PgPipeline;

// The server text as the client library itself reads it (keyword text or URL, names and values
// percent-decoded), written again as keyword text from the options it gives. Throws Error when
// the library cannot read it, or when an option is a password or a password file, however it was
// spelled: the text is kept in the account folder and in traces.
std::string CheckedServerText(const std::string& server);

class PgSession {
public:
    explicit PgSession(const std::string& server);  // throws DbError
    ~PgSession();
    PgSession(const PgSession&) = delete;
    PgSession& operator=(const PgSession&) = delete;

    long long Execute(const std::string& sql, const Params& params);
    // The statements in one round trip (once each is prepared), all or none of them kept.
    long long ExecuteAll(const std::vector<Statement>& statements);
    // The same, each statement's rows given in `rows` (one row set per statement); `onePlan`: each
    // keeps one plan for any values (Connection::QueryWithOnePlan).
    long long ExecuteAll(const std::vector<Statement>& statements, std::vector<Recordset>* rows,
                         bool onePlan = false);
    // `onePlan`: the statement keeps one plan for any values, made on its first run
    // (Connection::QueryWithOnePlan).
    std::vector<FieldInfo> ReadRows(const std::string& sql, const Params& params,
                                    const Connection::FieldsSink& onFields, const Connection::SqlRowSink& onRow,
                                    bool onePlan = false);
    void Script(const std::string& sql);  // several statements, no values
    // The server's COPY FROM STDIN inside a transaction (Connection::CopyIn), under the
    // statement's savepoint.
    long long CopyIn(const std::string& table, const std::vector<std::string>& columns,
                     const Connection::CopyFill& fill);
    // `lockStatement` (no values): run first in the transaction, in the same round trip.
    // `begin` begins it, with whatever settles how it sees the data (no values either).
    void Begin(const std::string& lockStatement = {}, const std::string& begin = "BEGIN");
    // The name of the transaction's instant, for other sessions to read at (a transaction
    // begun at one instant).
    std::string ExportSnapshot();
    void Commit();
    void Rollback();
    void SetLockTimeout(int milliseconds);
    bool InTransaction() const { return inTransaction_; }
    // Connected, and no transaction or statement open: another connection may use it.
    bool Reusable() const;
    // Lets go of the server connection without ending it: another process (a parent that forked
    // this one) owns it.
    void Abandon() { conn_ = nullptr; }
    // The round trips to the server this session has made: statements sent together count once.
    long long RoundTrips() const { return roundTrips_; }

private:
    struct Prepared {
        std::string name;
        int parameters = 0;
        bool reads = false;               // SELECT or WITH: changes nothing
        std::vector<unsigned int> types;  // as the server typed each $n
        std::vector<FieldInfo> fields;          // the result's columns
        std::vector<unsigned int> columnTypes;  // their server types
    };
    // Commands sent with a statement in its round trip, before and after it: the statement's
    // savepoint inside a transaction, the lock time-out outside one when the session has another,
    // the plan choice of a statement that keeps one plan.
    struct Around {
        std::vector<std::string> before, after;
        bool setsLockTimeout = false;
        bool Empty() const { return before.empty() && after.empty(); }
    };
    Around AroundStatement(bool onePlan) const;
    static bool Send(PgPipeline& pipe, const std::vector<std::string>& commands);
    // After the statement: what the session's settings are now.
    void Settled(const Around& around, bool ran);
    void Connect();
    void EndTransaction();
    void SetUp();
    void EnsureConnected();
    void LookUpCitext();
    const Prepared& Prepare(const std::string& sql);
    bool MayReadAgain(const DbError& e, const std::string& sql) const;
    bool ForgetStalePlans(const DbError& e);
    pg_result* Run(const std::string& sql, const Params& params);
    pg_result* RunOnce(const std::string& sql, const Params& params);
    long long ExecuteAllOnce(const std::vector<Statement>& statements, std::vector<Recordset>* rows, bool onePlan);
    std::vector<FieldInfo> ReadRowsOnce(const std::string& sql, const Params& params,
                                        const Connection::FieldsSink& onFields, const Connection::SqlRowSink& onRow,
                                        bool onePlan, bool& told);  // told: the receivers had something
    void CountRoundTrip();
    pg_result* Exec(const char* sql);  // one round trip, counted
    void UndoStatement();
    pg_result* Checked(pg_result* result, const std::string& sql);
    [[noreturn]] void Fail(pg_result* result, const std::string& sql);
    struct Values {
        std::vector<std::string> texts;
        std::vector<const char*> values;  // into texts; null for no value
    };
    Values Bound(const Prepared& p, const Params& params, const std::string& sql) const;
    void Drain();
    std::vector<FieldInfo> Fields(pg_result* result, std::vector<unsigned int>& types, const std::string& sql);
    const RelationNames& Relation(unsigned int oid);

    std::string server_;
    pg_conn* conn_ = nullptr;
    bool inTransaction_ = false;
    std::map<std::string, Prepared> prepared_;
    std::map<unsigned int, RelationNames> tables_;
    unsigned int citextOid_ = 0;
    bool citextSeenInTransaction_ = false;  // looked up inside the transaction now open
    int lockTimeoutMs_ = 10000;
    // The lock time-out the session has outside a transaction; -1 when not known.
    int sessionLockTimeoutMs_ = -1;
    long long roundTrips_ = 0;
};

}  // namespace suite
