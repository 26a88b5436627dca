// The plan voucher on the large account: saving a new 1,000-line plan against inserting the same
// rows raw; loading a plan into the voucher control and setting two cells per line; copying a
// 2,000-line plan as the copy command does.
#include <benchmark/benchmark.h>

#include "bench/bench_session.h"
#include "bench/plan_fixture.h"
#include "plan/store/plan_voucher.h"
#include "suite/db/xml_document.h"

namespace {

// Best of three runs, in milliseconds, of showing a plan of the given length and writing two cells
// on each line. Finding the plan and making the voucher stay untimed; all three runs use the same
// voucher, so each run shows the plan afresh over the cells set by the one before.
double LoadAndSetCells(entry::ModuleState& m, int lines) {
    const long long id = bench::LongPlan(m.Conn(), lines);
    bench::NoWindow window;
    plan::PlanVoucher voucher(m, window);
    return bench::BestMs(3, [&] {
        bench::ShowPlan(voucher, id);
        // Body lines count from 1. The row count is asked again on every pass, so its cost is part
        // of the figure.
        for (int line = 1; line <= voucher.ctlVoucher1.BodyRowCount(); ++line) {
            voucher.ctlVoucher1.SetBodyText(line, "cbatch", "B" + std::to_string(line));
            voucher.ctlVoucher1.SetBodyText(line, "cfree1", "F");
        }
    });
}

void BM_LoadPlanAndSetCells(benchmark::State& st) {
    auto& m = bench::Session();
    double ms = 0, small = 0;
    for (auto _ : st) {
        small = LoadAndSetCells(m, 100);
        ms = LoadAndSetCells(m, 1000);
    }
    st.counters["ms_1000"] = ms;
    st.counters["ms_100"] = small;
    // Cost per line at 1,000 lines over that at 100: 500 ms and 40 ms give 0.5 / 0.4 = 1.25. A
    // value near 1 means the time grows in step with the lines.
    st.counters["x_per_line"] = (ms / 1000) / (small / 100);
}
BENCHMARK(BM_LoadPlanAndSetCells)->Iterations(1)->Unit(benchmark::kMillisecond);

// What the copy command does with the shown plan: a copy to add, the keys and states cleared.
void BM_CopyPlan(benchmark::State& st) {
    auto& m = bench::Session();
    const long long id = bench::LongPlan(m.Conn(), 2000);
    bench::NoWindow window;
    plan::PlanVoucher voucher(m, window);
    double ms = 0;
    for (auto _ : st) {
        // Shown anew before each copy and outside the timing, because the copy empties cells of
        // the control it works on.
        bench::ShowPlan(voucher, id);
        ms = bench::BestMs(1, [&] {
            suite::VoucherControl& c = voucher.ctlVoucher1;
            c.GetVoucherDom(voucher.m_domHead, voucher.m_domBody);
            c.LoadVoucher(3, voucher.m_domHead, voucher.m_domBody);
            c.SetHeaderText("ccode", "");
            c.GetVoucherDom(voucher.m_domHead, voucher.m_domBody);
            // Six cells on each of 2,000 lines, so 12,000 single cell writes are in the measured
            // time.
            for (int line = 1; line <= c.BodyRowCount(); ++line)
                for (const char* key : {"autoid", "id", "cpcode", "cpautoid", "foutquantity", "fkoutquantity"})
                    c.SetBodyText(line, key, "");
        });
    }
    st.counters["ms_2000"] = ms;
}
BENCHMARK(BM_CopyPlan)->Iterations(1)->Unit(benchmark::kMillisecond);

// The body rows of a 1,000-line plan as the save gets them, made ready to add.
void ReadyToAdd(plan::PlanVoucher& voucher, entry::ModuleState& m) {
    bench::ShowAsNewPlan(voucher, bench::LongPlan(m.Conn(), 1000));
}

// The same header and lines inserted with one prepared statement each, in one transaction.
void RawInsert(suite::Connection& conn, const pugi::xml_document& body, long long id) {
    // One transaction around the header and all lines, so the raw figure pays for a single commit.
    conn.BeginTrans();
    conn.Execute("insert into qv_MaterialAppVouch (id, ccode, ddate, cdepcode, crdcode, cmaker, bappend)"
                 " values (?, ?, '2026-06-10', '0101', '02', 'demo', 0)",
                 {id, "RAW" + std::to_string(id)});
    // New line keys follow the highest one stored: with 5000 there, the first line gets 5001, as
    // the key is raised before use.
    long long autoid = conn.Scalar("select max(autoid) from qv_MaterialAppVouchs")->Int();
    for (const pugi::xml_node& row : suite::SelectRows(body)) {
        suite::Params values = {++autoid, id};
        // The order must match the columns after autoid and id in the insert below: two values and
        // these ten fill its twelve placeholders. An attribute the row lacks is passed as empty
        // text.
        for (const char* key : {"cinvcode", "iquantity", "pfiquantity", "pcost", "pprice", "dduedate", "cwhcode",
                                "citemcode", "cbatch", "cfree1"})
            values.push_back(std::string(row.attribute(key).value()));
        conn.Execute(
            "insert into qv_MaterialAppVouchs (autoid, id, cinvcode, iquantity, pfiquantity, pcost, pprice, dduedate,"
            " cwhcode, citemcode, cbatch, cfree1) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            values);
    }
    conn.CommitTrans();
}

// Removes a plan, lines before header, so that no lines are left without their plan in between.
void Forget(suite::Connection& conn, long long id) {
    conn.Execute("delete from qv_MaterialAppVouchs where id = ?", {id});
    conn.Execute("delete from qv_MaterialAppVouch where id = ?", {id});
}

void BM_SaveNewPlan(benchmark::State& st, bench::Backend backend) {
    if (!bench::BackendGiven(backend)) return st.SkipWithError("no server given (PLENMOR_BENCH_SERVER)");
    auto& m = bench::Session(backend);
    bench::NoWindow window;
    plan::PlanVoucher voucher(m, window);
    double save = 0, raw = 0;
    for (auto _ : st) {
        // Every turn needs a plan made ready again, since the save below has used up the one shown
        // before.
        ReadyToAdd(voucher, m);
        pugi::xml_document head, body;
        // The raw insert takes its lines from the control before the save, so both sides write the
        // same 1,000 lines.
        voucher.ctlVoucher1.GetVoucherDom(head, body);
        raw += bench::BestMs(1, [&] { RawInsert(m.Conn(), body, 800000); });
        // Gone before the save is timed, so the save does not meet these extra rows, and id 800000
        // is free for the next turn.
        Forget(m.Conn(), 800000);
        bool saved = false;
        save += bench::BestMs(1, [&] { saved = voucher.SaveNewVoucher(); });
        if (!saved) st.SkipWithError("save failed");
        // The saved plan goes too, found by the id the save left in the voucher, so the tables do
        // not grow from turn to turn.
        Forget(m.Conn(), std::stoll(voucher.m_strSavedId));
    }
    const auto n = static_cast<double>(st.iterations());
    st.counters["ms"] = save / n;
    st.counters["raw_ms"] = raw / n;
    // Both sums cover the same number of turns, so their ratio equals that of the means.
    st.counters["x_raw"] = save / raw;
}
BENCHMARK_CAPTURE(BM_SaveNewPlan, file, bench::Backend::File)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SaveNewPlan, server, bench::Backend::Server)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
