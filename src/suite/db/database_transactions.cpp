// The connection's transactions and the writers' turn of a file account (database.h).
#include "suite/db/database.h"
#include "suite/db/database_on_server.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <optional>

#include "suite/db/engine_failure_text.h"
#include "suite/db/pg_session.h"

namespace suite {
namespace {

// Every transaction of the process a number of its own.
unsigned long long NextTransactionId() {
    static std::atomic<unsigned long long> transactions{0};
    return ++transactions;
}

// Pages in the write-ahead log before a commit copies them into the database file (the engine's own).
constexpr int kWalPagesBeforeCopy = 1000;

}  // namespace

// The write lock of the account database is taken at once, waiting out the busy timeout, so no
// save fails half-way because another station wrote after it read. Only the account database:
// the attached system and workflow databases stay free for the login's and the services' own
// connections (function rights are claimed during a save). On a server, a transaction that locks
// its own keys holds the account's lock shared: only those that lock the account wait for it.
void Connection::BeginTrans(TransactionLocks locks) {
    lastError_.clear();
    if (depth_ == 0) {
        if (onServer_) {
            BeginOnServer(locks, "BEGIN");
        } else {
            TakeWritersTurn();
            try {
                std::optional<FieldValue> table = Scalar(
                    "SELECT name FROM main.sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' LIMIT 1");
                ExecuteScript("BEGIN DEFERRED");
                try {
                    if (table) Execute(WriteLockSql(GetDialect(), table->Text()));
                } catch (...) {
                    ExecuteScript("ROLLBACK");
                    throw;
                }
            } catch (...) {
                writers_.Give();
                throw;
            }
        }
        transactionId_ = NextTransactionId();
        locksKeys_ = locks == TransactionLocks::Keys;
    }
    ++depth_;
}

void Connection::BeginOnServer(TransactionLocks locks, const std::string& begin) {
    const std::string lock = WriteLockSql(GetDialect(), {}, locks == TransactionLocks::Keys);
    try {
        OnServer([&](PgSession& s) { s.Begin(lock, begin); });
    } catch (...) {
        GiveBackSession();
        throw;
    }
}

void Connection::BeginReadAtOneInstant(const std::string& instant) {
    if (!onServer_ || depth_ != 0) throw DbError(3034, "只有服务器上的新事务才能共用同一时刻的数据。");
    // The name is the server's own, but it goes into the statement as text: nothing else may.
    const bool named = std::all_of(instant.begin(), instant.end(), [](char c) {
        return std::isxdigit(static_cast<unsigned char>(c)) || c == '-';
    });
    if (!named) throw DbError(3034, "共用时刻的名称无效：" + instant);
    lastError_.clear();
    BeginOnServer(TransactionLocks::Keys,
                  "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY" +
                      (instant.empty() ? std::string() : "; SET TRANSACTION SNAPSHOT '" + instant + "'"));
    transactionId_ = NextTransactionId();
    locksKeys_ = true;
    ++depth_;
}

std::string Connection::InstantName() {
    if (!onServer_ || depth_ == 0) throw DbError(3034, "没有活动的事务。");
    std::string name;
    OnServer([&](PgSession& s) { name = s.ExportSnapshot(); });
    return name;
}

void Connection::LockKeys(std::vector<std::string> keys) {
    if (depth_ == 0) throw DbError(3034, "没有活动的事务。");
    if (!onServer_) return;
    if (!locksKeys_) return;  // the account's lock is held whole
    std::vector<long long> numbers;
    for (const std::string& key : keys) numbers.push_back(KeyLockNumber(key));
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    for (long long number : numbers) Execute(KeyLockSql(), {number});
}

void Connection::CommitTrans() {
    if (depth_ == 0) throw DbError(3034, "没有活动的事务。");
    if (depth_ == 1 && onServer_) {
        depth_ = 0;  // a refused commit has rolled the transaction back on the server
        try {
            OnServer([](PgSession& s) { s.Commit(); });
        } catch (...) {
            GiveBackSession();
            throw;
        }
        GiveBackSession();
        return;
    }
    if (depth_ == 1) {
        try {
            ExecuteScript("COMMIT");
        } catch (...) {
            // What failed to commit is not left open for a later commit to write by chance, nor
            // the turn held while nothing is written.
            if (db_ && !sqlite3_get_autocommit(db_)) {
                for (auto& [sql, stmt] : cache_) sqlite3_reset(stmt);
                sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            }
            writers_.Give();
            throw;
        }
        writers_.Give();
    }
    --depth_;
}

std::future<void> Connection::CommitTransCopyingAside() {
    if (onServer_ || depth_ != 1 || text_.empty()) {
        CommitTrans();
        return {};
    }
    sqlite3_wal_autocheckpoint(db_, 0);
    try {
        CommitTrans();
    } catch (...) {
        sqlite3_wal_autocheckpoint(db_, kWalPagesBeforeCopy);
        throw;
    }
    sqlite3_wal_autocheckpoint(db_, kWalPagesBeforeCopy);
    return std::async(std::launch::async, [text = text_] {
        try {
            Connection copier;
            copier.Open(text);
            FileEngineStatements checkpoint(copier);
            copier.ExecuteScript("PRAGMA wal_checkpoint(PASSIVE);");
        } catch (const DbError&) {
            // Nothing is lost: the pages stay in the log, and the next commit copies them.
        }
    });
}

void Connection::RollbackTrans() {
    if (depth_ == 0) throw DbError(3034, "没有活动的事务。");
    if (onServer_) {
        depth_ = 0;
        if (pg_) pg_->Rollback();
        GiveBackSession();
        return;
    }
    // Statements still stepping would keep the rollback from releasing their locks.
    for (auto& [sql, stmt] : cache_) sqlite3_reset(stmt);
    depth_ = 0;
    try {
        if (!sqlite3_get_autocommit(db_)) ExecuteScript("ROLLBACK");
    } catch (...) {
        writers_.Give();
        throw;
    }
    writers_.Give();
}

void Connection::TakeWritersTurn() {
    if (writers_.Take(busyTimeoutMs_)) return;
    lastError_ = ExplainedEngineFailure(SQLITE_BUSY, "database is locked");
    throw DbError(SQLITE_BUSY, lastError_);
}

WritersTurnScope::WritersTurnScope(Connection& conn) : conn_(conn) {
    if (conn_.onServer_ || !conn_.db_ || conn_.depth_ > 0) return;
    conn_.TakeWritersTurn();
    took_ = true;
}

WritersTurnScope::~WritersTurnScope() {
    if (took_ && conn_.depth_ == 0) conn_.writers_.Give();
}

}  // namespace suite
