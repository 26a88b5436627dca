// Plan tracking's first press (the window opened as the menu opens it: every line tracked) at 10k
// and 100k plan lines, their requisition lines standing for 1, 13 and 334 plan lines each; then a
// department's lines (a filter that keeps a quarter); then the window opened again in the same
// session. On a server the session's first press is also the first use of the plan tables by a
// new server process, which reads its catalogue for them, and the list's column settings come
// through a second session it starts: "again" is the press without that one-time start. The
// growth is read in one run as the ratio 100k / 10k at each group size, and as 4,000 lines of one
// requisition line against 500.
// BM_TrackingMillion: the first press at 1M plan lines in groups of 334, apart (its account takes
// minutes to make).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>

#include "bench/bench_session.h"
#include "db/account_upgrade.h"
#include "entry/session.h"
#include "planlist/frm_track.h"

namespace {

struct Presses {
    double open = 0, department = 0, again = 0;
    int rows = 0;  // tracked at the first press
};

Presses Track(int lines, int group, bench::Backend backend) {
    // Named by the account version: branches of other versions may be measuring theirs meanwhile.
    const std::string name = "track-" + std::to_string(lines) + "-g" + std::to_string(group) + "-v" +
                             std::to_string(db::kAccountVersion);
    auto& m = bench::Session(name, bench::AccountSize::Tracking(lines, group), backend);
    Presses p;
    auto window = std::make_shared<planlist::FrmTrack>(m);
    p.open = bench::BestMs(1, [&] { window->EnsureLoaded(); });
    p.rows = static_cast<int>(entry::OpenSharedConnection(m.session)
                                  .Scalar("select count(*) from temp.\"" + window->WorkTable() + "\"")
                                  ->Int());
    p.department = bench::BestMs(1, [&] { window->SetFilterWhere("cdepcode = '0101'"); });
    window->Unload();
    auto reopened = std::make_shared<planlist::FrmTrack>(m);
    p.again = bench::BestMs(1, [&] { reopened->EnsureLoaded(); });
    reopened->Unload();
    return p;
}

void BM_Tracking(benchmark::State& st, bench::Backend backend) {
    if (!bench::BackendGiven(backend)) return st.SkipWithError("no server given (PLENMOR_BENCH_SERVER)");
    for (auto _ : st) {
        for (int group : {1, 13, 334}) {
            const Presses small = Track(10000, group, backend), large = Track(100000, group, backend);
            const std::string g = "_g" + std::to_string(group);
            st.counters["ms_10k" + g] = small.open;
            st.counters["ms_100k" + g] = large.open;
            st.counters["x_10k" + g] = large.open / small.open;
            st.counters["ms_100k_dep" + g] = large.department;
            st.counters["ms_again_10k" + g] = small.again;
            if (large.rows != 100000) st.SkipWithError("the 100k account tracks another number of lines");
        }
        const Presses few = Track(500, 500, backend), many = Track(4000, 4000, backend);
        st.counters["ms_one_line_500"] = few.open;
        st.counters["ms_one_line_4000"] = many.open;
        st.counters["ms_again_one_line_4000"] = many.again;
        st.counters["x_one_line_500"] = many.open / few.open;
    }
}
BENCHMARK_CAPTURE(BM_Tracking, file, bench::Backend::File)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Tracking, server, bench::Backend::Server)->Iterations(1)->Unit(benchmark::kMillisecond);

// The first press on a server account against a file account of the same lines, side by side in
// one run, at the sizes where a server session's one-time start weighs most: one requisition line
// of 500 and of 4,000 plan lines, and 10k lines in groups of 1, 13 and 334.
void BM_TrackingServerAgainstFile(benchmark::State& st) {
    if (!bench::BackendGiven(bench::Backend::Server)) return st.SkipWithError("no server given (PLENMOR_BENCH_SERVER)");
    const std::pair<const char*, std::pair<int, int>> sizes[] = {
        {"500", {500, 500}}, {"4000", {4000, 4000}}, {"10k_g1", {10000, 1}}, {"10k_g13", {10000, 13}},
        {"10k_g334", {10000, 334}}};
    for (auto _ : st) {
        for (const auto& [name, size] : sizes) {
            const Presses file = Track(size.first, size.second, bench::Backend::File);
            const Presses server = Track(size.first, size.second, bench::Backend::Server);
            st.counters[std::string("file_ms_") + name] = file.open;
            st.counters[std::string("server_ms_") + name] = server.open;
            st.counters[std::string("x_server_") + name] = server.open / file.open;
            st.counters[std::string("server_again_ms_") + name] = server.again;
        }
    }
}
BENCHMARK(BM_TrackingServerAgainstFile)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_TrackingMillion(benchmark::State& st, bench::Backend backend) {
    if (!bench::BackendGiven(backend)) return st.SkipWithError("no server given (PLENMOR_BENCH_SERVER)");
    for (auto _ : st) {
        const Presses p = Track(1000000, 334, backend);
        st.counters["ms_1m_g334"] = p.open;
        st.counters["ms_1m_dep_g334"] = p.department;
        if (p.rows != 1000000) st.SkipWithError("the 1M account tracks another number of lines");
    }
}
BENCHMARK_CAPTURE(BM_TrackingMillion, file, bench::Backend::File)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TrackingMillion, server, bench::Backend::Server)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
