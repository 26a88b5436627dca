// One page of the plan list at 1,000 and at 1,000,000 plans, first and last page alike, read
// as the list window reads them (its view, its key, paging by key); and opening the list window,
// refreshing it and giving it a new filter, timed from the call the person's action makes.
#include <benchmark/benchmark.h>

#include "bench/bench_session.h"
#include "entry/cls_page.h"
#include "planlist/frm_vouch_list.h"
#include "suite/controls/list_pager.h"

namespace {

struct PagedList {
    std::shared_ptr<entry::ClsPage> page = std::make_shared<entry::ClsPage>();
    suite::ListPager pager{suite::ControlSite{nullptr, nullptr, "", 50}};

    explicit PagedList(entry::ModuleState& m, const std::string& where = "1=1") {
        page->SetSql(" '' as selcol, * ");
        page->SetVouchCondition(where, "autoid", "qv_kcmaterialapplist", "");
        pager.Setup(m.Conn(), page);
        pager.UseKeyPaging();
        pager.Run();
    }
};

// Milliseconds of the first page (from the second), the next page and the last page; of opening
// the list window, refreshing it and a new filter (one of two filters given in turn).
struct PageTimes {
    double first, next, last, open, refresh, filter;
};

PageTimes Measure(entry::ModuleState& m) {
    PagedList list(m);
    PageTimes t{};
    t.next = bench::BestMs(5, [&] {
        list.pager.FirstPage();
        list.pager.NextPage();
    });
    t.first = bench::BestMs(5, [&] {
        list.pager.GoToPage(2);
        list.pager.FirstPage();
    });
    t.last = bench::BestMs(5, [&] {
        list.pager.FirstPage();
        list.pager.LastPage();
    });
    // The window as the menu opens it; refreshing reads its condition anew; a new filter is
    // handed to the loaded window as the filter window hands it (a department and a period).
    t.open = bench::BestMs(5, [&] {
        auto window = std::make_shared<planlist::FrmVouchList>(m);
        window->EnsureLoaded();
    });
    auto window = std::make_shared<planlist::FrmVouchList>(m);
    window->EnsureLoaded();
    t.refresh = bench::BestMs(5, [&] { window->RefData(); });
    t.filter = bench::BestMs(5, [&] {
        window->SetFilterWhere("1=1");
        window->SetFilterWhere("cdepcode = '0101' and ddate >= '2026-05-20'");
    }) / 2;
    window->Unload();
    return t;
}

void BM_PlanListPage(benchmark::State& st, bench::Backend backend) {
    if (!bench::BackendGiven(backend)) return st.SkipWithError("no server given (PLENMOR_BENCH_SERVER)");
    auto& small = bench::Session("plans-1k", bench::AccountSize::PlanList(1000), backend);
    auto& large = bench::Session("plans-1m", bench::AccountSize::PlanList(1000000), backend);
    PageTimes k{}, mil{};
    for (auto _ : st) {
        k = Measure(small);
        mil = Measure(large);
    }
    // Each page figure is two page moves; the ratios compare like with like.
    st.counters["ms_1k_first"] = k.first;
    st.counters["ms_1m_first"] = mil.first;
    st.counters["ms_1m_last"] = mil.last;
    st.counters["x_1k_first"] = mil.first / k.first;
    st.counters["x_1k_last"] = mil.last / k.last;
    st.counters["x_1k_next"] = mil.next / k.next;
    st.counters["ms_1m_open"] = mil.open;
    st.counters["x_1k_open"] = mil.open / k.open;
    st.counters["ms_1m_refresh"] = mil.refresh;
    st.counters["x_1k_refresh"] = mil.refresh / k.refresh;
    st.counters["ms_1m_filter"] = mil.filter;
    st.counters["x_1k_filter"] = mil.filter / k.filter;
}
BENCHMARK_CAPTURE(BM_PlanListPage, file, bench::Backend::File)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlanListPage, server, bench::Backend::Server)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
