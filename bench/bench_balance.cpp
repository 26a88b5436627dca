// The balance window's load on the large account, against one plain scan of its input rows; and
// the summary-mode generation of requisitions, growing with the marked subtotals.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "balance/balance_load.h"
#include "balance/balance_support.h"
#include "balance/purchase_generation.h"
#include "bench/bench_session.h"
#include "entry/module_state.h"
#include "entry/option_snapshot.h"
#include "suite/controls/list_control.h"

namespace {

// Every input row of the balance read once: items, stock, plans and requisitions.
void PlainScan(suite::Connection& conn) {
    for (const char* sql : {"select count(*), sum(isafenum) from inventory",
                            "select count(*), sum(iQuantity) from CurrentStock",
                            "select count(*), sum(length(chandler)) from qv_MaterialAppVouch",
                            "select count(*), sum(pfiquantity) from qv_MaterialAppVouchs",
                            "select count(*), sum(length(cCloser)) from pu_appvouch",
                            "select count(*), sum(fQuantity) from pu_appvouchs"})
        benchmark::DoNotOptimize(conn.Query(sql));
}

// The options the load read.
entry::OptionSnapshot LoadBalance(entry::ModuleState& m, suite::ListControl& list) {
    balance::BalanceSummary summary(m);
    std::string where;
    balance::LoadBalanceList(m, summary, where, list);
    return summary.Options();
}

// With PLENMOR_BENCH_LIST_FILE set, the list's cells ("NULL" for NULL) and its columns' types are
// written there, to compare two builds' lists byte for byte.
void WriteList(const suite::ListControl& list) {
    const char* path = std::getenv("PLENMOR_BENCH_LIST_FILE");
    if (!path || !*path) return;
    std::ofstream out(path, std::ios::binary);
    const suite::FlexGrid& grid = list.Body();
    for (int row = 0; row < grid.Rows(); ++row) {
        for (int col = 0; col < grid.Cols(); ++col)
            out << (grid.CellIsNull(row, col) ? std::string("NULL") : grid.TextMatrix(row, col)) << '|';
        out << '\n';
    }
    for (int col = 0; col < grid.Cols(); ++col) out << grid.ColDataType(col) << ' ';
    out << '\n';
}

// Wall and processor time (every thread of the process) of a step, in milliseconds, and the
// pages the system handed over meanwhile.
struct Took {
    double ms = 0;
    double cpuMs = 0;
    double faults = 0;
};

template <class Step>
Took Time(Step step) {
    const double cpu = bench::ProcessCpuMs();
    const long long faults = bench::ProcessFaults();
    Took took;
    took.ms = bench::BestMs(1, step);
    took.cpuMs = bench::ProcessCpuMs() - cpu;
    took.faults = static_cast<double>(bench::ProcessFaults() - faults);
    return took;
}

// The scan's best of three, just before a load: the machine is shared, and a load is compared
// with the scan under the same conditions.
Took BestScan(suite::Connection& conn) {
    Took scan{1e300, 1e300};
    for (int i = 0; i < 3; ++i) {
        const Took once = Time([&] { PlainScan(conn); });
        scan = {std::min(scan.ms, once.ms), std::min(scan.cpuMs, once.cpuMs)};
    }
    // The pages the scan cached go back to the heap: the load starts as it does after another load.
    if (conn.GetDialect() == suite::Dialect::Embedded) {
        suite::FileEngineStatements shrink(conn);
        conn.ExecuteScript("PRAGMA shrink_memory;");
    }
    return scan;
}

void BM_BalanceLoad(benchmark::State& st, bench::Backend backend) {
    if (!bench::BackendGiven(backend)) return st.SkipWithError("no server given (PLENMOR_BENCH_SERVER)");
    entry::ModuleState& m = bench::Session(backend);
    // The first load of a process also opens what later loads find open (a server's sessions aside).
    Took total, scans, first;
    int rows = 0;
    double peak = 0;
    for (auto _ : st) {
        st.PauseTiming();
        const Took scan = BestScan(m.Conn());
        scans = {scans.ms + scan.ms, scans.cpuMs + scan.cpuMs};
        st.ResumeTiming();
        bench::ResetPeakMemory();
        suite::ListControl list;
        const Took once = Time([&] { LoadBalance(m, list); });
        if (first.ms == 0) first = once;
        total = {total.ms + once.ms, total.cpuMs + once.cpuMs, total.faults + once.faults};
        peak = std::max(peak, bench::PeakMemoryMb());
        rows = list.RowCount() - 1;
        WriteList(list);
    }
    const auto n = static_cast<double>(st.iterations());
    st.counters["ms"] = total.ms / n;
    st.counters["first_ms"] = first.ms;
    st.counters["scan_ms"] = scans.ms / n;
    st.counters["x_scan"] = total.ms / scans.ms;
    st.counters["cpu_ms"] = total.cpuMs / n;
    st.counters["scan_cpu_ms"] = scans.cpuMs / n;
    st.counters["x_scan_cpu"] = total.cpuMs / scans.cpuMs;
    st.counters["peak_MB"] = peak;
    st.counters["faults"] = total.faults / n;
    st.counters["list_rows"] = rows;
}
BENCHMARK_CAPTURE(BM_BalanceLoad, file, bench::Backend::File)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BalanceLoad, server, bench::Backend::Server)->Iterations(3)->Unit(benchmark::kMillisecond);

// The generation changes the account: it runs on a copy of the half account.
entry::ModuleState& GenerationCopy(int run) {
    bench::Session("half", bench::AccountSize::Half());
    const std::string name = "half-generation-" + std::to_string(run);
    std::filesystem::remove_all(bench::AccountFolder(name));
    std::filesystem::copy(bench::AccountFolder("half"), bench::AccountFolder(name),
                          std::filesystem::copy_options::recursive);
    entry::ModuleState& m = bench::Session(name, bench::AccountSize::Half());
    m.Conn().Execute("update accinformation set cvalue = '1' where csysid = 'ST' and cid = '7205'");
    return m;
}

double Generate(int run, int marked) {
    entry::ModuleState& m = GenerationCopy(run);
    suite::ListControl list;
    const entry::OptionSnapshot options = LoadBalance(m, list);
    int count = 0;
    for (int row = 2; row < list.RowCount() && count < marked; ++row)
        if (balance::IsSubtotalRow(list, row)) {
            balance::SetCell(list, row, "selcol", "Y");
            ++count;
        }
    auto rs = m.Conn().Query(
        "select VT_ID, VT_Name from VoucherTemplates where VT_CardNumber = '27' and vt_templatemode = 0");
    const std::string entry = rs.Text("VT_ID") + "_" + rs.Text("VT_Name");
    return bench::BestMs(1, [&] { balance::MakePurAppByInv(m, options, list, entry); });
}

void BM_SummaryGeneration(benchmark::State& st) {
    static int run = 0;
    double few = 0, many = 0;
    for (auto _ : st) {
        few += Generate(++run, 100);
        many += Generate(++run, 6000);
    }
    const auto n = static_cast<double>(st.iterations());
    st.counters["ms_100"] = few / n;
    st.counters["ms_6000"] = many / n;
    st.counters["x_per_marked"] = (many / 6000) / (few / 100);
}
BENCHMARK(BM_SummaryGeneration)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
