// The states a plan can be in, as the rows its flags are stored in: the one table every test of
// "path × state" runs its paths against, whichever window or callback the path belongs to.
#pragma once

#include <string>

#include "suite/db/database.h"

namespace testsupport {

struct PlanStateArrangement {
    const char* name;
    const char* header;  // assignments to the plan header
    const char* line;    // assignments to its line; empty: the line is not touched
};

inline constexpr PlanStateArrangement kPlanStates[] = {
    {"typed", "cperf = NULL", ""},
    {"submitted unapproved", "cperf = NULL, iverifystate = 1, iswfcontrolled = 1", ""},
    {"approved", "", ""},
    {"submitted", "iverifystate = 1, iswfcontrolled = 1", ""},
    {"returned", "iverifystate = 1, iswfcontrolled = 1, ireturncount = 1", ""},
    {"disapproved", "iverifystate = -1, iswfcontrolled = 1", ""},
    {"verified", "chandler = '审核人', dveridate = '2026-12-02', iverifystate = 0, iswfcontrolled = 0", ""},
    {"approved by the flow", "iverifystate = 2, iswfcontrolled = 1, chandler = '审批人', dveridate = '2026-12-02'", ""},
    {"balanced", "iverifystate = 2, iswfcontrolled = 1, chandler = '审批人'", "cpcode = 'bsuscess'"},
    {"requested", "iverifystate = 2, iswfcontrolled = 1, chandler = '审批人'", "fkoutquantity = 2"},
    {"issued", "iverifystate = 2, iswfcontrolled = 1, chandler = '审批人'", "foutquantity = 2"},
    {"closed", "iverifystate = 2, iswfcontrolled = 1, chandler = '审批人', ccloser = '关闭人'", "cbcloser = '关闭人'"},
};
inline constexpr size_t kPlanStateCount = sizeof(kPlanStates) / sizeof(kPlanStates[0]);

// Puts plan `id` into the state: its header back to approved quantities and nothing further, then
// the state's assignments; its line `autoid` gets its assignments only when the state has any (a
// line left alone keeps its row version, as a balance loaded before the change needs). The plan
// is expected stored with its line unbalanced, nothing requested, issued or closed.
void ArrangePlanState(suite::Connection& db, long long id, long long autoid, const PlanStateArrangement& state);

}  // namespace testsupport
