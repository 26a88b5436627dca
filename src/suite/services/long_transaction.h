// The workflow's long-transaction service: one transaction on a connection of its own that the
// plan window's submission and the engine's callbacks run in.
//
// Running long transactions are process-wide (a stack, for nesting): the instance that Starts
// and begins one makes its connection the running one until it commits or rolls back; every
// other instance, made anywhere in the process, reaches that connection through
// RequestConnection. With none running RequestConnection throws suite::Error.
#pragma once

#include <memory>
#include <string>

#include "suite/db/database.h"
#include "suite/base/session.h"

namespace suite {

class LongTransaction {
public:
    virtual ~LongTransaction() = default;
    virtual void Start(const std::string& connString) = 0;
    virtual void BeginTransaction() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
    // Ends the instance: a transaction still open is rolled back, its connection closed.
    virtual void Finish() = 0;
    // The connection of the long transaction running now, whoever began it.
    virtual Connection& RequestConnection() = 0;
};

class LocalLongTransaction : public LongTransaction {
public:
    explicit LocalLongTransaction(CallLog& log) : log_(log) {}
    ~LocalLongTransaction() override;
    LocalLongTransaction(const LocalLongTransaction&) = delete;
    LocalLongTransaction& operator=(const LocalLongTransaction&) = delete;

    void Start(const std::string& connString) override;
    void BeginTransaction() override;
    void Commit() override;
    void Rollback() override;
    void Finish() override;
    Connection& RequestConnection() override;

    // Whether any long transaction is running in the process, and its connection (throws
    // suite::Error when none is).
    static bool AnyRunning();
    static Connection& RunningConnection();

private:
    void Leave();

    CallLog& log_;
    std::unique_ptr<Connection> conn_;
    bool running_ = false;
};

}  // namespace suite
