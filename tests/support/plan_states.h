// The states a plan can be in, as the rows its flags are stored in: the one table every test of
// "path × state" runs its paths against, whichever window or callback the path belongs to.
#pragma once

#include <optional>
#include <string>

#include "db/workflow_states.h"
#include "suite/db/database.h"

namespace testsupport {

struct PlanStateArrangement {
    const char* name;
    std::optional<int> flow;        // iverifystate, by db::flow's names; nullopt: NULL
    std::optional<int> controlled;  // iswfcontrolled
    int returns;                    // ireturncount
    const char* header;             // further assignments to the plan header
    const char* line;               // assignments to its line; empty: the line is not touched
};

namespace flow = db::flow;
inline constexpr auto kNoFlow = std::nullopt;

inline constexpr PlanStateArrangement kPlanStates[] = {
    {"typed", kNoFlow, kNoFlow, 0, "cperf = NULL", ""},
    {"submitted unapproved", flow::kSubmitted, flow::kControlled, 0, "cperf = NULL", ""},
    {"approved", kNoFlow, kNoFlow, 0, "", ""},
    {"submitted", flow::kSubmitted, flow::kControlled, 0, "", ""},
    {"returned", flow::kSubmitted, flow::kControlled, 1, "", ""},
    {"disapproved", flow::kDisapproved, flow::kControlled, 0, "", ""},
    {"verified", flow::kNotSubmitted, flow::kFree, 0, "chandler = '审核人', dveridate = '2026-12-02'", ""},
    {"approved by the flow", flow::kApproved, flow::kControlled, 0, "chandler = '审批人', dveridate = '2026-12-02'", ""},
    {"balanced", flow::kApproved, flow::kControlled, 0, "chandler = '审批人'", "cpcode = 'bsuscess'"},
    {"requested", flow::kApproved, flow::kControlled, 0, "chandler = '审批人'", "fkoutquantity = 2"},
    {"issued", flow::kApproved, flow::kControlled, 0, "chandler = '审批人'", "foutquantity = 2"},
    {"closed", flow::kApproved, flow::kControlled, 0, "chandler = '审批人', ccloser = '关闭人'", "cbcloser = '关闭人'"},
};
inline constexpr size_t kPlanStateCount = sizeof(kPlanStates) / sizeof(kPlanStates[0]);

// Puts plan `id` into the state: its header back to approved quantities and nothing further, then
// the state's assignments; its line `autoid` gets its assignments only when the state has any (a
// line left alone keeps its row version, as a balance loaded before the change needs). The plan
// is expected stored with its line unbalanced, nothing requested, issued or closed.
void ArrangePlanState(suite::Connection& db, long long id, long long autoid, const PlanStateArrangement& state);

}  // namespace testsupport
