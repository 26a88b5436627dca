// The first purchase requisition after an account of version 9 is opened by this program: its
// purchasing window had coded 10,000 requisitions by their keys while the requisitions' counter
// (card 27) stayed at 1. Measured in a new session of the account, as a station opens it (the
// upgrade runs there, untimed): the first requisition saved through the purchasing window, and the
// first number the balance's generation takes (read and recorded in its transaction, under the
// requisitions' lock). The baseline is the same in a new session of the same account afterwards,
// the counter in step with the codes. Apart: the same at this program's version with the counter
// left behind the codes (as an account upgraded by an earlier build of this version holds it), at
// 10,000 codes and at 1,000.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "balance/purchase_records.h"
#include "bench/bench_session.h"
#include "db/account_upgrade.h"
#include "db/host_decimals.h"
#include "entry/cls_main.h"
#include "suite/db/table_lock_key.h"
#include "suite/host/host_voucher.h"
#include "tests/support/fake_host.h"

namespace {


// The account as version 9 left it (`version` 9): 10,000 requisitions of one line coded by their
// keys, the counter at 1. At this program's version the counter is left behind the codes as well.
void ArrangeWindowCoded(const bench::AccountPlace& place, int version, long long windowCoded = 10000) {
    auto conn = suite::OpenConnection(place.connectionText);
    conn->BeginTrans();
    conn->Execute("delete from pu_appvouchs");
    conn->Execute("delete from pu_appvouch");
    conn->Execute("delete from VoucherHistory where CardNumber = '27'");
    conn->Execute("insert into VoucherHistory (CardNumber, cNumber) values ('27', '1')");
    conn->Execute(
        "with recursive n(id) as (select 1 union all select id + 1 from n where id < ?)"
        " insert into pu_appvouch (ID, iVTid, cCode, dDate, cDepCode, cMaker)"
        " select id, 7, printf('%010d', id), '2026-05-20', '0101', 'demo' from n",
        {windowCoded});
    conn->Execute(
        "insert into pu_appvouchs (ID, AutoID, cInvCode, fQuantity) select ID, ID, '0101001', 12 from pu_appvouch");
    conn->CommitTrans();
    db::RecordAccountVersion(*conn, version);
}

struct Firsts {
    double save = 0, number = 0;
};

// A new session's first number taken as the generation takes it, then its first requisition saved
// through the purchasing window (on the window's own connection).
Firsts FirstsOfASession(const bench::AccountPlace& place) {
    bench::OwnSession station(place);
    entry::ModuleState& m = station.State();
    std::shared_ptr<suite::Login> login = m.session.login;
    // No portal around the window: a fake one that runs nothing.
    auto portal = std::make_shared<testsupport::FakeBusiness>();
    portal->login->dbName = login->HxDbName();
    // The module's entry class, which the window asks about a requisition's plan lines.
    const std::shared_ptr<entry::ModuleState> state(&m, [](entry::ModuleState*) {});
    suite::HostModuleClasses classes;
    classes.NewEntryClass = [state] { return std::make_shared<entry::ClsMain>(state); };
    suite::HostVoucherWindow window(suite::HostVoucherKind::PurchaseRequisition, login, *m.session.ui,
                                    portal, classes, db::ReadHostDecimals(m.Conn()));
    Firsts f;
    suite::Connection& conn = m.Conn();
    // The first commit of a file account's new connection costs some milliseconds whatever it
    // writes: paid here, untimed (the counter written as it stands), so that the steps compare.
    conn.BeginTrans(suite::TransactionLocks::Keys);
    conn.LockKeys({suite::TableLockKey("pu_appvouch")});
    conn.Execute("update VoucherHistory set cNumber = cNumber where CardNumber = '27'");
    conn.CommitTrans();
    f.number = bench::BestMs(1, [&] {
        conn.BeginTrans(suite::TransactionLocks::Keys);
        conn.LockKeys({suite::TableLockKey("pu_appvouch")});
        balance::PurAppWriter writer(conn);
        const auto taken = writer.TakeNumber();
        writer.RecordNumber(taken.first);
        conn.CommitTrans();
    });

    window.AddNew();
    window.ctlVoucher.SetHeaderText("cdepcode", "0101");
    window.ctlVoucher.SetBodyText(1, "cinvcode", "0101001");
    window.ctlVoucher.SetBodyText(1, "fquantity", "1250.50");
    bool saved = false;
    f.save = bench::BestMs(1, [&] { saved = window.Save(); });
    if (!saved) throw std::runtime_error("the requisition was not saved: " + station.TakeScreen());

    return f;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BM_FirstRequisition(benchmark::State& st, bench::Backend backend) {
    if (!bench::BackendGiven(backend)) return st.SkipWithError("no server given (PLENMOR_BENCH_SERVER)");
    const bench::AccountPlace place =
        bench::Place("counter-v" + std::to_string(db::kAccountVersion), bench::AccountSize::PlanList(100), backend);
    // Each figure a few milliseconds: the median of five arrangements.
    constexpr int kRounds = 5;
    for (auto _ : st) {
        std::map<std::string, std::vector<double>> ms;
        for (int round = 0; round < kRounds; ++round) {
            ArrangeWindowCoded(place, db::kAccountVersion, 1000);
            const Firsts behind1k = FirstsOfASession(place);
            ArrangeWindowCoded(place, db::kAccountVersion);
            const Firsts behind = FirstsOfASession(place);
            ArrangeWindowCoded(place, 9);
            const Firsts upgraded = FirstsOfASession(place);
            const Firsts inStep = FirstsOfASession(place);
            ms["ms_first_number_behind_1k"].push_back(behind1k.number);
            ms["ms_first_save_behind"].push_back(behind.save);
            ms["ms_first_number_behind"].push_back(behind.number);
            ms["ms_first_save"].push_back(upgraded.save);
            ms["ms_first_number"].push_back(upgraded.number);
            ms["ms_save_in_step"].push_back(inStep.save);
            ms["ms_number_in_step"].push_back(inStep.number);
        }
        for (const auto& [name, values] : ms) st.counters[name] = Median(values);
        st.counters["x_save"] = Median(ms["ms_first_save"]) / Median(ms["ms_save_in_step"]);
        st.counters["x_number"] = Median(ms["ms_first_number"]) / Median(ms["ms_number_in_step"]);
    }
}
BENCHMARK_CAPTURE(BM_FirstRequisition, file, bench::Backend::File)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstRequisition, server, bench::Backend::Server)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
