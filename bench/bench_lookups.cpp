// Shared look-ups and builders on the large account: the quota look-up of a save against reading
// the department's plan lines of the period directly, the current stock of a plan's items,
// browsing, and the statement builder.
#include <benchmark/benchmark.h>

#include "bench/bench_session.h"
#include "entry/module_state.h"
#include "entry/quota_lookups.h"
#include "entry/record_checks.h"
#include "entry/shared_lookups.h"
#include "entry/sql_builders.h"
#include "suite/db/xml_document.h"

namespace {

// The id of the plan that browsing starts from and whose lines the insert builder reads; kPlans is
// the length of the run of ids that browsing assumes from here on.
constexpr long long kFirstPlan = 1000001;
constexpr long long kPlans = 10000;

entry::ModuleState& State() { return bench::Session(); }

void BM_QuotaLookup(benchmark::State& st) {
    auto& m = State();
    // The direct read is the best of five, taken before the loop, so it stays out of the
    // benchmark's own time.
    const double direct = bench::BestMs(5, [&] {
        benchmark::DoNotOptimize(m.Conn().Query(
            "select sum(s.pprice) from qv_MaterialAppVouch h join qv_MaterialAppVouchs s on s.id = h.id"
            " where h.cdepcode = '0101' and s.dduedate between '2026-06-01' and '2026-06-30 23:59:59'"));
    });
    // Each turn adds its own reading, so ms is the mean over the iterations, set against the best
    // direct read.
    double total = 0;
    for (auto _ : st)
        total += bench::BestMs(1, [&] {
            suite::Decimal quota;
            benchmark::DoNotOptimize(entry::GetQuotaBalance(m.session, "0101", "2026", "6", quota, true, "01", 0));
        });
    const double ms = total / static_cast<double>(st.iterations());
    st.counters["ms"] = ms;
    st.counters["department_read_ms"] = direct;
    st.counters["x_department_read"] = ms / direct;
}
BENCHMARK(BM_QuotaLookup)->Iterations(20)->Unit(benchmark::kMillisecond);

// The current stock of 1,000 items as a loaded plan's lines read it, against the plain sum of
// their stock rows.
void BM_CurrentStocks(benchmark::State& st) {
    auto& m = State();
    // Gathered before any timing, with the same order and limit as the subquery of the plain sum
    // below, so both sides read the same 1,000 items.
    std::vector<std::string> codes;
    for (suite::Recordset rs = m.Conn().Query("select cinvcode from inventory order by cinvcode limit 1000"); !rs.Eof();
         rs.MoveNext())
        codes.push_back(rs.Text("cinvcode"));
    const double plain = bench::BestMs(5, [&] {
        benchmark::DoNotOptimize(m.Conn().Query(
            "select cinvcode, sum(iQuantity) from CurrentStock where cinvcode in"
            " (select cinvcode from inventory order by cinvcode limit 1000) group by cinvcode"));
    });
    double total = 0;
    for (auto _ : st) total += bench::BestMs(1, [&] { benchmark::DoNotOptimize(entry::CurrentStocksOf(m.Conn(), codes)); });
    const double ms = total / static_cast<double>(st.iterations());
    st.counters["ms"] = ms;
    st.counters["plain_ms"] = plain;
    st.counters["x_plain"] = ms / plain;
}
BENCHMARK(BM_CurrentStocks)->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_BrowseNextPlan(benchmark::State& st) {
    auto& m = State();
    pugi::xml_document doc;
    long long id = kFirstPlan;
    for (auto _ : st) {
        entry::BrowseRecord(m.session, std::to_string(id), "qv_MaterialAppVouch", "id", doc, entry::BrowseNext);
        // The offset runs from 0 to 9998 and then wraps: after 1009999 it is 9999 % 9999 = 0, back
        // to 1000001. The last id, 1010000, is thus never the one browsed from, and a next plan is
        // there to find.
        id = kFirstPlan + (id + 1 - kFirstPlan) % (kPlans - 1);
    }
}
BENCHMARK(BM_BrowseNextPlan);

void BM_BuildInsertSql(benchmark::State& st) {
    auto& m = State();
    pugi::xml_document doc;
    suite::SaveRecordset(m.Conn().Query("select '' as editprop, * from qv_MaterialAppVouchs where id = ?", {kFirstPlan}),
                         doc);
    // Read once outside the loop, so that only the building of the statement is timed. Plan
    // kFirstPlan must have at least one line.
    pugi::xml_node row = suite::SelectRows(doc).at(0);
    std::string err;
    for (auto _ : st)
        benchmark::DoNotOptimize(
            entry::BuildInsertSql(m.session, m.Conn(), row, 0, "qv_MaterialAppVouchs", "ID", "autoID", 1, 1, err));
}
BENCHMARK(BM_BuildInsertSql);

}  // namespace

BENCHMARK_MAIN();
