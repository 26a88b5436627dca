// The plan voucher on a large account: opening a plan by id and saving a new one.
#include <benchmark/benchmark.h>

#include <sstream>

#include "bench/bench_session.h"
#include "plan/store/plan_voucher.h"

namespace {

// The window's side of the storage: after a save it shows the last plan, as the window does.
class BenchWindow : public plan::PlanWindowHooks {
public:
    void RunCommand(const std::string&) override {}
    void SetTB(const std::string&) override {}
    void CheckSC() override {}
};

void BM_LoadPlanById(benchmark::State& st) {
    auto& m = bench::Session();
    BenchWindow window;
    plan::PlanVoucher voucher(m, window);
    long long id = 1;
    for (auto _ : st) {
        m.gVoucherId = std::to_string(id);
        m.gOpenMode = "申请";
        voucher.SetVoucherData();
        id = id % 19000 + 1;
    }
}
BENCHMARK(BM_LoadPlanById);

void BM_SaveNewPlan(benchmark::State& st) {
    auto& m = bench::Session();
    BenchWindow window;
    plan::PlanVoucher voucher(m, window);
    m.gOpenMode = "申请";
    m.gVoucherId = "1";
    voucher.SetVoucherData();
    pugi::xml_document head, body;
    voucher.ctlVoucher1.GetVoucherDom(head, body);
    for (auto _ : st) {
        voucher.ctlVoucher1.LoadVoucher(3, head, body);
        voucher.ctlVoucher1.SetHeaderText("id", "");
        voucher.ctlVoucher1.SetHeaderText("ccode", "");
        for (int line = 1; line <= voucher.ctlVoucher1.BodyRowCount(); ++line) {
            voucher.ctlVoucher1.SetBodyText(line, "autoid", "");
            voucher.ctlVoucher1.SetBodyText(line, "id", "");
        }
        if (!voucher.SaveNewVoucher()) st.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SaveNewPlan);

}  // namespace
