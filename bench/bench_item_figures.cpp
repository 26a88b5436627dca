// The stock's and the balanced plan lines' sums of the large file account, each read alone as the
// balance's readers aside read them while it selects its lines: through the account's indexes of
// them where it has them, else as stored.
#include <benchmark/benchmark.h>

#include "balance/summary_statements.h"
#include "bench/bench_session.h"
#include "bench/read_alone_timing.h"
#include "db/item_sums.h"
#include "entry/module_state.h"

namespace {

void BM_ItemFiguresAside(benchmark::State& st) {
    entry::ModuleState& m = bench::Session(bench::Backend::File);
    suite::Connection& conn = m.Conn();
    const bool stock = st.range(0) == 0;
    const balance::ItemFigures::PlainReads plain = balance::PlainFigureReads(conn, "", false);
    bench::TimeReadAlone(st, [&]() -> std::size_t {
        if (stock)
            return db::StockAsStored(conn, "select cinvcode from inventory", plain.stockRows, plain.warehouses)->size();
        return db::BalancedLinesAsStored(conn).occupied->size();
    });
}
// 0: the stock, 1: the balanced plan lines.
BENCHMARK(BM_ItemFiguresAside)->Arg(0)->Arg(1)->Iterations(8)->Unit(benchmark::kMillisecond);

}  // namespace
