// Database client: connections to an account database with the system, workflow and metadata
// databases attached, transactions, bound parameters, static row sets with field metadata. The
// connection text that names them: connection_text.h; row values and row sets: row_values.h.
#pragma once

#include <exception>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "suite/base/decimal.h"
#include "suite/base/date_text.h"
#include "suite/base/error.h"
#include "suite/db/connection_text.h"
#include "suite/db/row_values.h"
#include "suite/db/sql_dialect.h"
#include "suite/db/sql_text.h"
#include "suite/db/writers_turn.h"

struct sqlite3;
struct sqlite3_stmt;

namespace suite {

class PgSession;

// What a write transaction locks on a server account. On a file account one writer at a time
// holds the whole account, whichever is asked.
enum class TransactionLocks {
    // The whole account: the transaction waits for every other write transaction and they for it.
    Account,
    // Only what the transaction locks itself (LockKeys, the rows it changes). Transactions of the
    // first kind still wait for it, and it for them.
    Keys,
};

// Database failures. A unique-index refusal names the violated index in its description
// ("... (index IX_QV_MaterialAppVouch_code)") and answers IsUniqueViolation().
class DbError : public Error {
public:
    DbError(int code, const std::string& description, std::string index = {})
        : Error(code, description), index_(std::move(index)) {}
    bool IsUniqueViolation() const { return !index_.empty(); }
    // Another connection held the write lock for longer than the busy timeout. (The client's own
    // numbers are negative; a lost connection's ends in 5 too.)
    bool IsBusy() const { return Number() >= 0 && ((Number() & 0xff) == 5 || (Number() & 0xff) == 6); }
    // The disk holding the account (or one of its files) has no room left.
    bool IsDiskFull() const { return Number() >= 0 && (Number() & 0xff) == 13; }
    const std::string& IndexName() const { return index_; }

private:
    std::string index_;
};

// A connection to an account, its members in three files:
//   database.cpp              — statements, row reads, the engine's failures
//   database_open.cpp         — Open and its steps, OpenConnection
//   database_transactions.cpp — transactions, key locks, the writers' turn
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens the account database with the others attached, WAL and a busy timeout. Files that
    // are missing, empty, unreadable or no database are refused with the file and the cause;
    // only `create` (setting up an account) makes new files.
    void Open(const std::string& connectionText, bool create = false);
    void Close();
    bool IsOpen() const { return db_ != nullptr || onServer_; }
    // Which engine the account lives on: the statements that must differ ask this.
    Dialect GetDialect() const { return onServer_ ? Dialect::Server : Dialect::Embedded; }
    // What the engine can do, for a branch that differs by it.
    const DialectCapabilities& Can() const { return CapabilitiesOf(GetDialect()); }
    // How long a statement waits for another connection's write lock before it fails.
    void SetBusyTimeout(int milliseconds);
    const std::string& ConnectionString() const { return text_; }
    void SetConnectionString(const std::string& text) { text_ = text; }
    const ConnectionText& Parts() const { return parts_; }

    // Transactions take the write lock when they begin, waiting out the busy timeout for it,
    // so a save never fails half-way because another station wrote since it read. Work done
    // on other connections (numbering) must therefore happen before BeginTrans. On a file account
    // the waiting writers queue for the account's writers' turn (writers_turn.h) and are handed it
    // one after another; the turn is given back when the transaction ends, whichever way.
    void BeginTrans(TransactionLocks locks = TransactionLocks::Account);
    // Inside a transaction begun with TransactionLocks::Keys: waits (the busy timeout) for the
    // lock of each key and holds them until the transaction ends. Keys are taken in one order
    // whatever order they are given in. A file account's single writer holds everything already.
    void LockKeys(std::vector<std::string> keys);
    // On a server account: a transaction as BeginTrans(TransactionLocks::Keys) that only reads and
    // sees the account at one instant for all its statements. With `instant` empty, the instant
    // its first statement begins at; else another session's, named by its InstantName, so that
    // several sessions read one state of the account side by side.
    void BeginReadAtOneInstant(const std::string& instant = {});
    // The name of this transaction's instant (BeginReadAtOneInstant) for other sessions; it can be
    // taken only while this transaction lasts.
    std::string InstantName();
    // A commit that fails on a file account rolls the transaction back, as the server does; the
    // transaction is still to be ended by RollbackTrans.
    void CommitTrans();
    // The same; ending the outermost transaction on a file account, the copy of the written pages
    // into the account's file is made by a connection of its own in another thread (the future)
    // rather than in the commit.
    std::future<void> CommitTransCopyingAside();
    void RollbackTrans();
    bool InTransaction() const { return depth_ > 0; }
    // Tells transactions apart: unique in the process for the outermost transaction now open, 0
    // outside one. What was read of the schema within it holds until it ends.
    unsigned long long TransactionId() const { return depth_ > 0 ? transactionId_ : 0; }

    // Runs one statement with bound parameters; returns the rows it changed.
    long long Execute(const std::string& sql, const Params& params = {});
    // Runs statements that do not depend on each other's results as one: on a server account they
    // travel together in one round trip. None of them stays when one fails. Returns the rows
    // they changed.
    long long ExecuteAll(const std::vector<Statement>& statements);
    // The same for statements that give rows (reads, or writes RETURNING): one row set per
    // statement, in their order.
    std::vector<Recordset> QueryAll(const std::vector<Statement>& statements);
    // Runs several statements without parameters (schema scripts).
    void ExecuteScript(const std::string& sql);
    Recordset Query(const std::string& sql, const Params& params = {});
    // The same for a statement run again and again with other values (a list's pages): on a
    // server its first run makes the one plan it keeps for any values, where the server would
    // plan each of its first runs anew; the file engine plans a statement once anyway.
    Recordset QueryWithOnePlan(const std::string& sql, const Params& params = {});
    // Reads of that kind sent together: on a server in one round trip (once each is prepared), so
    // that a statement wanted later can have its plan made along with one wanted now.
    std::vector<Recordset> QueryAllWithOnePlan(const std::vector<Statement>& statements);
    // The same rows handed to `onRow` one by one as they are read (the values may be moved out;
    // no statement on this connection meanwhile), so that no row set holds them all. `onFields`
    // (may be empty) sees the fields once the first row or the end has been read: a failure
    // before that leaves the receiver as it was. Returns the fields typed as Query types them (a
    // computed column by its first value).
    using FieldsSink = std::function<void(const std::vector<FieldInfo>&)>;
    using RowSink = std::function<void(std::vector<FieldValue>&)>;
    std::vector<FieldInfo> QueryEach(const std::string& sql, const Params& params, const FieldsSink& onFields,
                                     const RowSink& onRow);
    // The same, each row handed over as it stands in the statement: no text is made of a value
    // the receiver does not ask for, no value is copied.
    using SqlRowSink = std::function<void(const SqlRow&)>;
    std::vector<FieldInfo> ReadRows(const std::string& sql, const Params& params, const FieldsSink& onFields,
                                    const SqlRowSink& onRow);
    // The same for a read made again and again (as QueryWithOnePlan): on a server its plan is
    // made once and kept by the session, not made anew for the values of each run.
    std::vector<FieldInfo> ReadRowsWithOnePlan(const std::string& sql, const Params& params,
                                               const FieldsSink& onFields, const SqlRowSink& onRow);
    // The same rows handed to `onRow` from inside the file engine's own loop, as the arguments of
    // a function the statement calls for each of them: no row leaves the engine through its
    // interface, a read of many narrow rows takes less. The rows in the order the select gives
    // them; what `onRow` throws ends the read and reaches the caller. On a server, ReadRows.
    void ReadRowsInEngine(const std::string& sql, const Params& params, const SqlRowSink& onRow);
    // Rows loaded into `table` (its `columns`, names as the server has them) in bulk, inside a
    // transaction on a server account: `fill` writes them into the writer it is handed, which
    // sends them in parts as they come, so that nothing holds them all. A blank in a column that
    // holds no text is no value, as a bound value's is. Returns the rows the server took. A value
    // the column refuses fails the whole load (the server's words name its line and column) and
    // the transaction stays usable. Refused on a file account.
    using CopyFill = std::function<void(CopyRowWriter&)>;
    long long CopyIn(const std::string& table, const std::vector<std::string>& columns, const CopyFill& fill);
    // First column of the first row, or nullopt when there is no row.
    std::optional<FieldValue> Scalar(const std::string& sql, const Params& params = {});
    // The columns of a table or view in their order; none when there is no such relation (asking
    // never fails, so a transaction that asks goes on).
    std::vector<std::string> RelationColumns(const std::string& relation);

    // Description of the first error of the last failed call; cleared by ClearErrors and BeginTrans.
    const std::string& LastError() const { return lastError_; }
    bool HasErrors() const { return !lastError_.empty(); }
    void ClearErrors() { lastError_.clear(); }

    sqlite3* Handle() const { return db_; }
    // The round trips made to the server on this connection (statements sent together count
    // once); 0 on a file account.
    long long ServerRoundTrips() const;

private:
    friend class FileEngineStatements;
    struct DatabaseFile;
    // The steps of Open (database_open.cpp).
    void OpenOnServer();
    void CheckDatabaseFiles(const std::vector<DatabaseFile>& files, bool create);
    void OpenEngineFile(bool create);
    void AttachDatabases(const std::vector<DatabaseFile>& files);
    friend class WritersTurnScope;
    // The writers' turn of a file account, waited for the busy timeout at most; the busy refusal
    // when it does not come.
    void TakeWritersTurn();
    // The server's transaction begun with `begin`, holding the account's lock as `locks` says.
    void BeginOnServer(TransactionLocks locks, const std::string& begin);
    void CheckServerDialect(const std::string& sql);
    template <typename F>
    auto OnServer(F&& call) -> decltype(call(std::declval<PgSession&>()));
    void GiveBackSession();
    long long RunAll(const std::vector<Statement>& statements, std::vector<Recordset>* rows);
    void KeepSessionFor(const std::string& sql);
    Recordset AllRows(const std::string& sql, const Params& params, bool onePlan);
    sqlite3_stmt* Prepare(const std::string& sql);
    void Bind(sqlite3_stmt* stmt, const Params& params, const std::string& sql);
    [[noreturn]] void Fail(int code, const std::string& context);
    std::string UniqueIndexOf(const std::string& message);

    sqlite3* db_ = nullptr;
    // A server account's session, lent by the process's one session of the server
    // (pg_idle_sessions.h) while a statement or a transaction runs, or for good once the
    // connection made a work table of its own there.
    std::unique_ptr<PgSession> pg_;
    bool onServer_ = false;
    bool keepsSession_ = false;
    int busyTimeoutMs_ = 0;
    std::string text_;
    ConnectionText parts_;
    int depth_ = 0;
    bool locksKeys_ = false;  // the open transaction holds the account's lock shared
    unsigned long long transactionId_ = 0;
    std::string lastError_;
    std::map<std::string, sqlite3_stmt*> cache_;
    // The receiver of the rows ReadRowsInEngine reads, and what stopped it.
    struct RowsInEngine {
        const SqlRowSink* sink = nullptr;
        std::exception_ptr failure;
    };
    RowsInEngine rowsInEngine_;
    void AddRowsInEngineFunction();
    int fileEngineOnly_ = 0;  // FileEngineStatements alive on the connection
    WritersTurn writers_;
};

// A short write outside a transaction that must not be passed over by the write transactions
// queued on a file account (the numbering's counter, taken on its own connection and committed at
// once): while one lives the connection holds the writers' turn, waited for as BeginTrans waits.
// Nothing on a server, nor inside a transaction of the connection, which holds the turn already.
class WritersTurnScope {
public:
    explicit WritersTurnScope(Connection& conn);
    ~WritersTurnScope();
    WritersTurnScope(const WritersTurnScope&) = delete;
    WritersTurnScope& operator=(const WritersTurnScope&) = delete;

private:
    Connection& conn_;
    bool took_ = false;
};

// Whether file accounts hold each statement to the server's dialect as well: a statement that
// ToServerSql refuses fails on the file account too, so that what only the embedded engine
// understands is found without a server. On where PLENMOR_CHECK_SERVER_DIALECT=1 (the test runs).
bool ChecksServerDialect();

// While one lives, the statements on a file account's connection are the embedded engine's own
// (its settings, its catalogue) and are not held to the server's dialect. For branches that run on
// file accounts only: a server account's connection is refused.
class FileEngineStatements {
public:
    explicit FileEngineStatements(Connection& conn);
    ~FileEngineStatements();
    FileEngineStatements(const FileEngineStatements&) = delete;
    FileEngineStatements& operator=(const FileEngineStatements&) = delete;

private:
    Connection& conn_;
};

// The round trips all server connections of this process have made.
long long ServerRoundTripsInProcess();

// Opens a new connection from a connection text (what a row set opened with a text does).
std::unique_ptr<Connection> OpenConnection(const std::string& connectionText);

}  // namespace suite
