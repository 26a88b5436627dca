// A read of the account's own tables on a connection of its own, in another thread, while the
// caller goes on with its own connection. Only where the caller's connection holds no uncommitted
// change the read must see.
#pragma once

#include <chrono>
#include <functional>
#include <future>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "suite/db/aside_threads.h"
#include "suite/db/database.h"

namespace suite {

// Whether reads can go aside from `conn`: a file account opened from its text, outside a
// transaction of the caller (`callerTransaction`), whose changes a connection of its own would
// not see.
inline bool CanReadAside(const Connection& conn, bool callerTransaction) {
    return !callerTransaction && conn.Can().readsAside && !conn.ConnectionString().empty();
}

// Whether `sessions` reads can go aside from a server account's `conn`, each on a session of its
// own, outside a transaction of the caller (`callerTransaction`): only while the server's
// connections in use, with these, stay within half of those it takes, so that the reads aside
// never turn a station away. A read aside that finds no session is made on `conn` after all.
bool CanReadAsideOnServer(Connection& conn, bool callerTransaction, int sessions);

// The most of an account's file a reader aside maps; it reads a larger file beyond that as before.
inline constexpr long long kMappedBytes = 1LL << 30;

// Reads of `conn` through a mapping of the account's file, as a reader aside reads, while it lives;
// its pages are copied into the connection's cache again after.
class MappedReads {
public:
    explicit MappedReads(Connection& conn) : conn_(conn) { Map(kMappedBytes); }
    ~MappedReads() {
        try {
            Map(0);
        } catch (const DbError&) {
            // Still mapped: the reads stay right, the connection maps until it closes.
        }
    }
    MappedReads(const MappedReads&) = delete;
    MappedReads& operator=(const MappedReads&) = delete;

private:
    void Map(long long bytes) {
        FileEngineStatements engine(conn_);
        conn_.ExecuteScript("PRAGMA mmap_size=" + std::to_string(bytes) + ";");
    }

    Connection& conn_;
};

template <class Result>
class AsideRead {
public:
    // The reader copies the pages it reads into a small cache of its own. With `mapped`, it reads
    // the file through a mapping of the system's cached pages instead, a system call fewer a page,
    // but every page it touched counts in the process while it lives, several times over where
    // readers map at once: a balance of twice the large account touched 100 MB of its file.
    AsideRead(const std::string& connectionText, std::function<Result(Connection&)> read, bool mapped = false)
        : read_(std::move(read)) {
        auto body = [connectionText, mapped, read = read_] {
            // It reads the account's own tables only: opening the suite's files too, each
            // with its log, cost more than a small read.
            Connection reader;
            reader.Open(ConnectionText::OfAccountFile(connectionText));
            // Several read aside at once, each mostly what it reads once: a small page cache
            // each, while the caller's connection keeps its large one.
            if (reader.GetDialect() == Dialect::Embedded) {
                FileEngineStatements cache(reader);
                reader.ExecuteScript("PRAGMA cache_size=-2000; PRAGMA mmap_size=" +
                                     std::to_string(mapped ? kMappedBytes : 0) + ";");
            }
            return read(reader);
        };
        // The result is handed over once its thread is free for the next read.
        struct Outcome {
            std::promise<Result> promise;
            std::optional<Result> value;
            std::exception_ptr failure;
        };
        auto outcome = std::make_shared<Outcome>();
        result_ = outcome->promise.get_future();
        RunAside(
            [outcome, body = std::move(body)] {
                try {
                    outcome->value.emplace(body());
                } catch (...) {
                    outcome->failure = std::current_exception();
                }
            },
            [outcome] {
                if (outcome->failure)
                    outcome->promise.set_exception(outcome->failure);
                else
                    outcome->promise.set_value(std::move(*outcome->value));
                outcome->value.reset();
            });
    }
    // A read not taken is waited for: its connection is closed before the caller goes on.
    ~AsideRead() {
        if (result_.valid()) result_.wait();
    }
    AsideRead(AsideRead&&) noexcept = default;
    AsideRead& operator=(AsideRead&&) = delete;

    // The read's result; when it failed on its own connection (none to be had, say), the read
    // is made again on `conn`, whose failure reaches the caller.
    Result Take(Connection& conn) {
        try {
            return result_.get();
        } catch (const DbError&) {
            return read_(conn);
        }
    }

    // Whether the read aside has ended (its result or its failure is in).
    bool Ended() const { return result_.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }

private:
    std::function<Result(Connection&)> read_;
    std::future<Result> result_;
};

}  // namespace suite
