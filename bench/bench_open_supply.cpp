// The open supply of the large file account read aside alone, in one range of the requisition
// lines or several side by side: the balance waits for it before it writes its figures.
#include <benchmark/benchmark.h>

#include "bench/bench_session.h"
#include "bench/read_alone_timing.h"
#include "db/open_supply.h"
#include "entry/module_state.h"

namespace {

void BM_OpenSupplyAside(benchmark::State& st) {
    entry::ModuleState& m = bench::Session(bench::Backend::File);
    const int parts = static_cast<int>(st.range(0));
    bench::TimeReadAlone(st, [&]() -> std::size_t {
        db::OpenSupply supply(m.Conn(), true, parts);
        return supply.Take().codes.Size();
    });
}
BENCHMARK(BM_OpenSupplyAside)->Arg(1)->Arg(2)->Arg(3)->Iterations(8)->Unit(benchmark::kMillisecond);

}  // namespace
