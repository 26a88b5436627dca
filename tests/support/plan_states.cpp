/*
 * Moves a stored plan into a given state with one to three updates: a reset of the header's flags,
 * then the state's own assignments.
 */
#include "support/plan_states.h"

namespace testsupport {

void ArrangePlanState(suite::Connection& db, long long id, long long autoid, const PlanStateArrangement& state) {
    auto number = [](std::optional<int> v) -> suite::Param {
        if (v) return static_cast<long long>(*v);
        return suite::Null{};
    };
    db.Execute(
        "update qv_MaterialAppVouch set cperf = '批复人', chandler = NULL, dveridate = NULL, ccloser = NULL,"
        " iverifystate = ?, iswfcontrolled = ?, ireturncount = ? where id = ?",
        {number(state.flow), number(state.controlled), static_cast<long long>(state.returns), id});
    // Runs after the reset so that its assignments win: "typed" sets cperf back to NULL this way.
    // An empty string is skipped, as the update would have nothing to assign.
    if (*state.header) db.Execute(std::string("update qv_MaterialAppVouch set ") + state.header + " where id = ?", {id});
    if (*state.line) db.Execute(std::string("update qv_MaterialAppVouchs set ") + state.line + " where autoid = ?", {autoid});
}

}  // namespace testsupport
