#include "suite/db/engine_settings.h"

#include <string>

namespace suite {
namespace {

bool OnFile(const Connection& conn) { return conn.GetDialect() == Dialect::Embedded; }

}  // namespace

void ReturnCachedPages(Connection& conn) {
    if (!OnFile(conn)) return;
    FileEngineStatements own(conn);
    conn.ExecuteScript("PRAGMA shrink_memory;");
}

void WithTemporaryCacheOfAccountSize(Connection& conn, const std::function<void()>& step) {
    if (!OnFile(conn)) return step();
    std::string usual, account;
    {
        // This object's block closes before the step runs, so the step's own statements are
        // executed without it.
        FileEngineStatements own(conn);
        usual = conn.Scalar("PRAGMA temp.cache_size")->Text();
        account = conn.Scalar("PRAGMA main.cache_size")->Text();
    }
    auto setTemporaryCache = [&conn](const std::string& size) {
        FileEngineStatements own(conn);
        conn.ExecuteScript("PRAGMA temp.cache_size=" + size);
    };
    setTemporaryCache(account);
    try {
        step();
    } catch (...) {
        // A failing step must not leave the enlarged cache behind, so the size goes back before
        // the exception travels on.
        setTemporaryCache(usual);
        throw;
    }
    setTemporaryCache(usual);
}

void NoCompilingInTransaction(Connection& conn) {
    if (!OnFile(conn)) conn.ExecuteScript("SET LOCAL jit = off");
}

void LargeJoinsInTransaction(Connection& conn) {
    if (OnFile(conn)) return;
    conn.ExecuteScript("SET LOCAL work_mem = '64MB'; SET LOCAL join_collapse_limit = 16;"
                       " SET LOCAL from_collapse_limit = 16; SET LOCAL jit = off");
}

void WithoutMergeJoins(Connection& conn, const std::function<void()>& step) {
    if (OnFile(conn)) return step();
    conn.ExecuteScript("SET LOCAL enable_mergejoin = off");
    step();
    // Not reached when the step throws; the SET LOCAL then ends with the transaction.
    conn.ExecuteScript("RESET enable_mergejoin");
}

void GatherColumnStatistics(Connection& conn, const std::string& table, const std::string& column) {
    if (!OnFile(conn)) conn.ExecuteScript("analyze temp." + table + " (" + column + ");");
}

}  // namespace suite
