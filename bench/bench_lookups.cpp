// Shared look-ups and builders on a large account. Run: build/bench/plenmor_bench
// [--benchmark_filter=...]; the account is made once in the system's temporary folder.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/large_account.h"
#include "entry/module_state.h"
#include "entry/quota_lookups.h"
#include "entry/record_checks.h"
#include "entry/sql_builders.h"
#include "suite/login_local.h"
#include "suite/xml_document.h"

namespace {

std::string AccountFolder() {
    static const std::string folder = [] {
        std::string f = (std::filesystem::temp_directory_path() / "plenmor-bench-account").string();
        bench::MakeLargeAccount(f, {});
        return f;
    }();
    return folder;
}

entry::ModuleState& State() {
    static suite::CallLog log;
    static entry::ModuleState m;
    if (!m.gLogin) {
        suite::SessionConfig config;
        config.connectionText = suite::ConnectionText::ForFolder(AccountFolder(), "001").ToString();
        config.userId = "demo";
        config.businessDate = "2026-06-15";
        config.year = "2026";
        config.stationName = "bench";
        m.gLogin = std::make_shared<suite::LocalLogin>(config, log);
        m.Conn().Open(config.connectionText);
    }
    return m;
}

void BM_QuotaBalance(benchmark::State& st) {
    auto& m = State();
    for (auto _ : st) {
        suite::Decimal quota;
        benchmark::DoNotOptimize(entry::GetQuotaBalance(m, "0101", "2026", "6", quota, true, "01", 0));
    }
}
BENCHMARK(BM_QuotaBalance);

void BM_BrowseNextPlan(benchmark::State& st) {
    auto& m = State();
    pugi::xml_document doc;
    long long id = 1;
    for (auto _ : st) {
        entry::BrowseRecord(m, std::to_string(id), "qv_MaterialAppVouch", "id", doc, entry::BrowseNext);
        id = id % 19000 + 1;
    }
}
BENCHMARK(BM_BrowseNextPlan);

void BM_PlanLinesToDocument(benchmark::State& st) {
    auto& conn = State().Conn();
    long long id = 1;
    for (auto _ : st) {
        pugi::xml_document doc;
        suite::SaveRecordset(conn.Query("select '' as editprop, * from qv_materialappd where id=?", {id}), doc);
        id = id % 19000 + 1;
    }
}
BENCHMARK(BM_PlanLinesToDocument);

void BM_BuildInsertSql(benchmark::State& st) {
    auto& m = State();
    pugi::xml_document doc;
    suite::SaveRecordset(m.Conn().Query("select '' as editprop, * from qv_MaterialAppVouchs where id=1"), doc);
    pugi::xml_node row = suite::SelectRows(doc).at(0);
    std::string err;
    for (auto _ : st)
        benchmark::DoNotOptimize(
            entry::BuildInsertSql(m, m.Conn(), row, 0, "qv_MaterialAppVouchs", "ID", "autoID", 1, 1, err));
}
BENCHMARK(BM_BuildInsertSql);

}  // namespace

BENCHMARK_MAIN();
