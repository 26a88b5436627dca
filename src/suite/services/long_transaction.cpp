#include "suite/services/long_transaction.h"

#include <algorithm>
#include <vector>

namespace suite {
namespace {

constexpr const char* kComponent = "LongTransaction";

// Innermost last.
std::vector<Connection*>& Running() {
    static std::vector<Connection*> running;
    return running;
}

}  // namespace

LocalLongTransaction::~LocalLongTransaction() {
    try {
        Finish();
    } catch (...) {
        // A transaction that will not roll back is dropped with its connection.
    }
}

void LocalLongTransaction::Start(const std::string& connString) {
    if (running_) throw Error(-1, "长事务已开始, 不能再次启动");
    conn_ = OpenConnection(connString);
    log_.Append(kComponent, "Start");
}

void LocalLongTransaction::BeginTransaction() {
    if (!conn_) throw Error(-1, "长事务未启动");
    if (running_) throw Error(-1, "长事务已开始");
    conn_->BeginTrans();
    running_ = true;
    Running().push_back(conn_.get());
    log_.Append(kComponent, "BeginTransaction");
}

void LocalLongTransaction::Leave() {
    auto& running = Running();
    running.erase(std::remove(running.begin(), running.end(), conn_.get()), running.end());
    running_ = false;
}

void LocalLongTransaction::Commit() {
    if (!running_) throw Error(-1, "没有进行中的长事务");
    try {
        conn_->CommitTrans();
    } catch (...) {
        // A commit that failed leaves nothing half done: the transaction goes back.
        try {
            conn_->RollbackTrans();
        } catch (...) {
            // the commit's error is the one raised below
        }
        Leave();
        log_.Append(kComponent, "Commit", {}, "failed");
        throw;
    }
    Leave();
    log_.Append(kComponent, "Commit");
}

void LocalLongTransaction::Rollback() {
    if (!running_) throw Error(-1, "没有进行中的长事务");
    Leave();
    conn_->RollbackTrans();
    log_.Append(kComponent, "Rollback");
}

void LocalLongTransaction::Finish() {
    if (!conn_) return;
    if (running_) {
        Leave();
        try {
            conn_->RollbackTrans();
        } catch (...) {
            // the connection is going away; the server drops the transaction with it
        }
        log_.Append(kComponent, "Rollback", {}, "at finish");
    }
    conn_.reset();
    log_.Append(kComponent, "Finish");
}

Connection& LocalLongTransaction::RequestConnection() {
    log_.Append(kComponent, "RequestConnection");
    return RunningConnection();
}

Connection& LocalLongTransaction::RunningConnection() {
    auto& running = Running();
    if (running.empty()) throw Error(-1, "没有进行中的长事务, 不能取得连接");
    return *running.back();
}

bool LocalLongTransaction::AnyRunning() { return !Running().empty(); }

}  // namespace suite
