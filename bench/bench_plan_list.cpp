// The plan list at 1,000 and at 1,000,000 plans, each action timed on its first press as a
// person makes it, in the order a person makes them: the window opened as the menu opens it,
// refreshed, its last page, then from the first page every next page up to the 30th (past the
// bound of the first count), a new filter, and a filter by the end of the plans' codes that meets
// few lines.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/bench_session.h"
#include "db/account_upgrade.h"
#include "planlist/frm_vouch_list.h"

namespace {

constexpr int kNextPages = 30;

template <class Step>
double Ms(Step step) {
    const auto start = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

struct FirstPresses {
    double open = 0, refresh = 0, filter = 0, last = 0, few = 0;
    std::vector<double> next;  // the 1st to the 30th next page
};

FirstPresses Measure(entry::ModuleState& m) {
    FirstPresses t;
    auto window = std::make_shared<planlist::FrmVouchList>(m);
    t.open = Ms([&] { window->EnsureLoaded(); });
    t.refresh = Ms([&] { window->RefData(); });
    t.last = Ms([&] { window->PagedivCtl1.UserLastPage(); });
    window->RefData();
    for (int i = 0; i < kNextPages; ++i) t.next.push_back(Ms([&] { window->PagedivCtl1.UserNextPage(); }));
    // A department and a period, as the filter window hands them over.
    t.filter = Ms([&] { window->SetFilterWhere("cdepcode = '0101' and ddate >= '2026-05-20'"); });
    // One plan in ten thousand by the end of its code: the codes' index finds it.
    t.few = Ms([&] { window->SetFilterWhere("ccode like '%0999'"); });
    window->Unload();
    return t;
}

void BM_PlanListPage(benchmark::State& st, bench::Backend backend) {
    if (!bench::BackendGiven(backend)) return st.SkipWithError("no server given (PLENMOR_BENCH_SERVER)");
    // Named by the account version: branches of other versions may be measuring theirs meanwhile.
    const std::string version = "-v" + std::to_string(db::kAccountVersion);
    auto& small = bench::Session("plans-1k" + version, bench::AccountSize::PlanList(1000), backend);
    auto& large = bench::Session("plans-1m" + version, bench::AccountSize::PlanList(1000000), backend);
    FirstPresses k, mil;
    for (auto _ : st) {
        k = Measure(small);
        mil = Measure(large);
    }
    auto both = [&](const char* name, double small, double large) {
        st.counters[std::string("ms_1m_") + name] = large;
        st.counters[std::string("x_1k_") + name] = large / small;
    };
    both("open", k.open, mil.open);
    both("refresh", k.refresh, mil.refresh);
    both("filter", k.filter, mil.filter);
    both("last", k.last, mil.last);
    both("few", k.few, mil.few);
    // The next pages: the slowest at 1M and the first past the bound (the 20th move shows page
    // 21), each against the median next page at 1k (whose list ends at page 20).
    std::vector<double> moved(k.next.begin(), k.next.begin() + 19);
    std::nth_element(moved.begin(), moved.begin() + 9, moved.end());
    const double median = moved[9];
    const double worst = *std::max_element(mil.next.begin(), mil.next.end());
    st.counters["ms_1k_next_median"] = median;
    st.counters["ms_1m_next_max"] = worst;
    st.counters["x_1k_next_max"] = worst / median;
    // Each of the first 19 presses against the same press at 1k: the first presses of a statement
    // on a server pay its planning at either size, which the median at 1k leaves out.
    double pressWorst = 0;
    for (size_t i = 0; i < 19; ++i) pressWorst = std::max(pressWorst, mil.next[i] / k.next[i]);
    st.counters["x_1k_next_press_max"] = pressWorst;
    st.counters["ms_1m_next21"] = mil.next[19];
    st.counters["x_1k_next21"] = mil.next[19] / median;
}
BENCHMARK_CAPTURE(BM_PlanListPage, file, bench::Backend::File)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlanListPage, server, bench::Backend::Server)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
