// Stored plans the benchmarks copy, and the plan window's side of the storage without a window.
#pragma once

#include <string>

#include "entry/module_state.h"
#include "plan/store/plan_voucher.h"

namespace bench {

// The window's side of the storage: nothing to show.
class NoWindow : public plan::PlanWindowHooks {
public:
    void RunCommand(const std::string&) override {}
    void SetTB(const std::string&) override {}
    void CheckSC() override {}
};

// A stored plan of `lines` lines with approved quantities (made once), by its id. Line keys stay
// within 32 bits (the server's INTEGER).
long long LongPlan(suite::Connection& conn, int lines);

// The stored plan `id` shown in the voucher.
void ShowPlan(plan::PlanVoucher& voucher, long long id);

// The stored plan `id` shown as a new plan to add: keys and code cleared.
void ShowAsNewPlan(plan::PlanVoucher& voucher, long long id);

}  // namespace bench
