// Tracking's copy into the window's table: the statement of the account's engine, the settings it
// needs, and the rows' numbers.
#include "db/track_rows.h"

#include <future>
#include <memory>

#include "suite/db/aside_threads.h"
#include "suite/db/database.h"
#include "suite/db/engine_settings.h"

namespace db {
namespace {

// The embedded engine copies with its cache of temporary tables as large as the account file's:
// at 100,000 lines the copy's steps and rows would otherwise go out to temporary files and back.
// A row's number is the order it was stored in, read with it: a window over these wide rows, or an
// update of each row after the copy, would cost a large part of the statement again.
std::string CopyOnFile(suite::Connection& conn, const std::string& table, const std::string& condition) {
    suite::WithTemporaryCacheOfAccountSize(conn, [&] {
        conn.Execute("create temp table \"" + table + "\" as select * from (" + TrackRows(condition) +
                     ") r order by autoid");
    });
    return "(select rowid as ssautoid, rowid as sautoid, * from temp.\"" + table + "\") t";
}

// `meanwhile` on a thread aside; waiting for it at the end of its scope.
class Meanwhile {
public:
    explicit Meanwhile(const std::function<void()>& task) {
        if (!task) return;
        auto done = std::make_shared<std::promise<void>>();
        done_ = done->get_future();
        suite::RunAside(
            [task] {
                try {
                    task();
                } catch (...) {
                    // met again by the read it prepared for
                }
            },
            [done] { done->set_value(); });
    }
    ~Meanwhile() {
        if (done_.valid()) done_.wait();
    }
    Meanwhile(const Meanwhile&) = delete;
    Meanwhile& operator=(const Meanwhile&) = delete;

private:
    std::future<void> done_;
};

// A server numbers the rows as it copies them, without compiling the statement, in a transaction of
// its own where the caller has none.
std::string CopyOnServer(suite::Connection& conn, const std::string& table, const std::string& condition,
                         const std::function<void()>& meanwhile) {
    const std::string number = "CAST(row_number() over (order by autoid) AS INTEGER)";
    const bool own = !conn.InTransaction();
    if (own) conn.BeginTrans(suite::TransactionLocks::Keys);
    try {
        const Meanwhile aside(meanwhile);
        suite::NoCompilingInTransaction(conn);
        conn.Execute("create temp table \"" + table + "\" as select " + number + " as ssautoid, " + number +
                     " as sautoid, * from (" + TrackRowsOnServer(condition) + ") r order by autoid");
        if (own) conn.CommitTrans();
    } catch (...) {
        if (own && conn.InTransaction()) conn.RollbackTrans();
        throw;
    }
    return "temp.\"" + table + "\"";
}

}  // namespace

std::string CopyTrackRows(suite::Connection& conn, const std::string& table, const std::string& condition,
                          const std::function<void()>& meanwhile) {
    conn.Execute("drop table if exists temp.\"" + table + "\"");
    return conn.GetDialect() == suite::Dialect::Server ? CopyOnServer(conn, table, condition, meanwhile)
                                                       : CopyOnFile(conn, table, condition);
}

}  // namespace db
