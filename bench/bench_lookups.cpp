// Shared look-ups and builders on a large account. Run: build/bench/plenmor_bench
// [--benchmark_filter=...]; the account is made once in the system's temporary folder.
#include <benchmark/benchmark.h>

#include "bench/bench_session.h"
#include "entry/module_state.h"
#include "entry/quota_lookups.h"
#include "entry/record_checks.h"
#include "entry/sql_builders.h"
#include "suite/xml_document.h"

namespace {

entry::ModuleState& State() { return bench::Session(); }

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
