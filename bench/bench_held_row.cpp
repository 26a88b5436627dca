// The texts of amounts with fractions, as a department's requisition lines hold them, made by a
// held row against asked of the engine, which prints each with its own printf.
#include <benchmark/benchmark.h>

#include "bench/bench_session.h"
#include "suite/db/held_row.h"

namespace {

// 100,000 lines, four amounts each: quarters, at a rate of 1.13, thirds, eighths.
constexpr const char* kAmounts =
    "select fQuantity / 4.0, fQuantity * 1.13, fQuantity / 3.0, fQuantity * 0.125 from pu_appvouchs limit 100000";

void BM_HeldRowReals(benchmark::State& st) {
    suite::Connection& conn = bench::Session().Conn();
    suite::HeldRow held;
    size_t bytes = 0;
    double engine = 0, own = 0;
    for (auto _ : st) {
        engine += bench::BestMs(1, [&] {
            conn.ReadRowsInEngine(kAmounts, {}, [&](const suite::SqlRow& row) {
                for (int c = 0; c < row.Size(); ++c) bytes += row.Text(c).size();
            });
        });
        own += bench::BestMs(1, [&] {
            conn.ReadRowsInEngine(kAmounts, {}, [&](const suite::SqlRow& row) {
                held.Hold(row);
                for (int c = 0; c < held.Size(); ++c) bytes += held.Text(c).size();
            });
        });
    }
    benchmark::DoNotOptimize(bytes);
    const auto n = static_cast<double>(st.iterations());
    st.counters["engine_ms"] = engine / n;
    st.counters["held_ms"] = own / n;
    st.counters["x_engine"] = engine / own;
}
BENCHMARK(BM_HeldRowReals)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
