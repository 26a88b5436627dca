// The open supply of the large file account read aside alone, in one range of the requisition
// lines or several side by side: the balance waits for it before it writes its figures.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "bench/bench_session.h"
#include "db/open_supply.h"
#include "entry/module_state.h"

namespace {

void BM_OpenSupplyAside(benchmark::State& st) {
    entry::ModuleState& m = bench::Session(bench::Backend::File);
    const int parts = static_cast<int>(st.range(0));
    double cpu = 0, best = 1e300, all = 0;
    std::size_t items = 0;
    for (auto _ : st) {
        const double cpuBefore = bench::ProcessCpuMs();
        const double ms = bench::BestMs(1, [&] {
            db::OpenSupply supply(m.Conn(), true, parts);
            items = supply.Take().codes.Size();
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
BENCHMARK(BM_OpenSupplyAside)->Arg(1)->Arg(2)->Arg(3)->Iterations(8)->Unit(benchmark::kMillisecond);

}  // namespace
