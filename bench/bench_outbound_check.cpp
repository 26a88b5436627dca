// The check of an outbound document against the plans before the host writes it, for documents of
// 20 and 200 lines, each line on a plan line of its own that five stored outbound lines already
// drew on, among 20,000 stored outbound lines of no plan: typed against the plan lines (no mark of
// being made from plans) and made from plans (the mark). Plans lead to outbound documents and may
// not be exceeded, so both are held to each line's remainder. Each check runs in a transaction
// that is rolled back, so every press finds the same rows.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_session.h"
#include "issue/issue_callbacks.h"
#include "suite/db/xml_document.h"

namespace {

constexpr long long kPlan = 950000, kFirstLine = 95000001, kStored = 950000;
constexpr int kPlanLines = 200;

void StoreRows(suite::Connection& conn) {
    if (conn.Scalar("select count(*) from qv_MaterialAppVouch where id = ?", {kPlan})->Int() > 0) return;
    conn.BeginTrans();
    conn.Execute("insert into qv_MaterialAppVouch (id, ccode, ddate, cdepcode, crdcode, cmaker, bappend, cperf, chandler)"
                 " values (?, 'OB950000', '2026-06-10', '0101', '02', 'demo', 0, 'demo', 'demo')",
                 {kPlan});
    conn.Execute(
        "with recursive n(i) as (select 0 union all select i + 1 from n where i < ? - 1)"
        " insert into qv_MaterialAppVouchs (autoid, id, cinvcode, iquantity, pfiquantity, dduedate)"
        " select ? + i, ?, '0201001', 100, 100, '2026-07-01' from n",
        {static_cast<long long>(kPlanLines), kFirstLine, kPlan});
    conn.Execute("insert into rdrecord (id, ccode, ddate, cvouchtype, vt_id, cwhcode, cdepcode)"
                 " values (?, 'CK950000', '2026-06-12', '11', 6, '02', '0101')",
                 {kStored});
    // Five lines of 1 on every plan line, then lines of no plan.
    conn.Execute(
        "with recursive n(i) as (select 0 union all select i + 1 from n where i < ? - 1)"
        " insert into rdrecords (autoid, id, cinvcode, iquantity, cdefine29, cdefine30)"
        " select 95000000 + i, ?, '0201001', 1, 'OB950000', cast(? + i % ? as text) from n",
        {static_cast<long long>(kPlanLines * 5), kStored, kFirstLine, static_cast<long long>(kPlanLines)});
    conn.Execute(
        "with recursive n(i) as (select 0 union all select i + 1 from n where i < 20000 - 1)"
        " insert into rdrecords (autoid, id, cinvcode, iquantity) select 96000000 + i, ?, '0201001', 1 from n",
        {kStored});
    conn.Execute("update accinformation set cvalue = '1' where csysid = 'ST' and cid = '7245'");
    conn.Execute("update accinformation set cvalue = '0' where csysid = 'ST' and cid in ('7211', '7235', '7246', '7247')");
    conn.CommitTrans();
}

// A new outbound document of `lines` lines of 2, one on each plan line.
void Document(int lines, bool madeFromPlans, pugi::xml_document& head, pugi::xml_document& body) {
    suite::CreateVoucherDocument(head, {});
    pugi::xml_node h = suite::AddRow(head);
    for (auto [name, value] : {std::pair{"cvouchtype", "11"}, {"cwhcode", "02"}, {"cdepcode", "0101"}, {"vt_id", "6"}})
        suite::SetAttribute(h, name, value);
    if (madeFromPlans) suite::SetAttribute(h, "cbuscode", "Tavrel生单");
    suite::CreateVoucherDocument(body, {});
    for (int i = 0; i < lines; ++i) {
        pugi::xml_node row = suite::AddRow(body);
        suite::SetAttribute(row, "editprop", "A");
        suite::SetAttribute(row, "cinvcode", "0201001");
        suite::SetAttribute(row, "iquantity", "2");
        suite::SetAttribute(row, "cdefine29", "OB950000");
        suite::SetAttribute(row, "cdefine30", std::to_string(kFirstLine + i));
    }
}

double CheckMs(entry::ModuleState& m, int lines, bool madeFromPlans) {
    pugi::xml_document head, body;
    Document(lines, madeFromPlans, head, body);
    issue::IssueCallbacks callbacks(m);
    suite::Connection& conn = m.Conn();
    return bench::BestMs(15, [&] {
        std::string err;
        bool suc = true;
        conn.BeginTrans();
        callbacks.Save(&head, &body, conn, m.session.login.get(), err, suc);
        conn.RollbackTrans();
        if (!suc) throw std::runtime_error(err);
    });
}

void BM_OutboundCheck(benchmark::State& st, bench::Backend backend) {
    if (!bench::BackendGiven(backend)) return st.SkipWithError("no server given (PLENMOR_BENCH_SERVER)");
    entry::ModuleState& m = bench::Session("outbound-check", bench::AccountSize{100, 1, 1, 1, 0, 0, 0}, backend);
    StoreRows(m.Conn());
    for (auto _ : st) {
        for (bool madeFromPlans : {false, true}) {
            const std::string kind = madeFromPlans ? "_made" : "_typed";
            const double small = CheckMs(m, 20, madeFromPlans), large = CheckMs(m, 200, madeFromPlans);
            st.counters["ms_20" + kind] = small;
            st.counters["ms_200" + kind] = large;
            st.counters["x" + kind] = large / small;
        }
    }
}
BENCHMARK_CAPTURE(BM_OutboundCheck, file, bench::Backend::File)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OutboundCheck, server, bench::Backend::Server)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
