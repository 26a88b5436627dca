// The stock's and the balanced plan lines' sums of the large file account, each read alone as the
// balance's readers aside read them while it selects its lines: through the account's indexes of
// them where it has them, else as stored.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "balance/balance_summary.h"
#include "bench/bench_session.h"
#include "db/item_sums.h"
#include "entry/module_state.h"

namespace {

void BM_ItemFiguresAside(benchmark::State& st) {
    entry::ModuleState& m = bench::Session(bench::Backend::File);
    suite::Connection& conn = m.Conn();
    const bool stock = st.range(0) == 0;
    const balance::ItemFigures::PlainReads plain = balance::PlainFigureReads(conn, "", false);
    double cpu = 0, best = 1e300, all = 0;
    std::size_t items = 0;
    for (auto _ : st) {
        const double cpuBefore = bench::ProcessCpuMs();
        const double ms = bench::BestMs(1, [&] {
            if (stock) {
                items = db::StockAsStored(conn, "select cinvcode from inventory", plain.stockRows, plain.warehouses)->size();
            } else {
                items = db::BalancedLinesAsStored(conn).occupied->size();
            }
        });
        cpu += bench::ProcessCpuMs() - cpuBefore;
        best = std::min(best, ms);
        all += ms;
    }
    const auto n = static_cast<double>(st.iterations());
    st.counters["ms"] = all / n;
    st.counters["best_ms"] = best;
    st.counters["cpu_ms"] = cpu / n;
    st.counters["items"] = static_cast<double>(items);
}
// 0: the stock, 1: the balanced plan lines.
BENCHMARK(BM_ItemFiguresAside)->Arg(0)->Arg(1)->Iterations(8)->Unit(benchmark::kMillisecond);

}  // namespace
