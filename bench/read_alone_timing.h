// Times a read of the balance's readers aside made alone, eight times: its mean and best wall
// time, its processor time and how many items it gave, as the benchmark's counters.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>

#include "bench/bench_session.h"

namespace bench {

template <typename Read>
void TimeReadAlone(benchmark::State& st, Read read) {
    double cpu = 0, best = 1e300, all = 0;
    std::size_t items = 0;
    for (auto _ : st) {
        const double cpuBefore = ProcessCpuMs();
        const double ms = BestMs(1, [&] { items = read(); });
        cpu += ProcessCpuMs() - cpuBefore;
        best = std::min(best, ms);
        all += ms;
    }
    const auto n = static_cast<double>(st.iterations());
    st.counters["ms"] = all / n;
    st.counters["best_ms"] = best;
    st.counters["cpu_ms"] = cpu / n;
    st.counters["items"] = static_cast<double>(items);
}

}  // namespace bench
