// A document may draw on a plan only while the plan's stored state allows issuing (verified and
// not closed). The save check asks before the host writes; the write-back asks again on the
// host's connection, inside the host's transaction, since the plan may have changed in between.
#include <set>

#include "entry/text.h"
#include "entry/xml_rows.h"
#include "issue/callback_steps.h"
#include "issue/values.h"
#include "plan/store/plan_changes.h"
#include "plan/store/plan_state.h"
#include "suite/db/xml_document.h"

namespace issue {
namespace {

// The plans a line names: the plan of its plan line and the plan of its code.
void NamedPlans(suite::Connection& conn, const pugi::xml_node& row, std::set<long long>& ids) {
    const std::string line = entry::Trim(entry::GetAttrValue(row, "cdefine30"));
    if (!line.empty())
        if (auto id = conn.Scalar("select id from qv_MaterialAppVouchs where autoid = ?", {KeyParam(line)}))
            ids.insert(id->Int());
    const std::string code = entry::Trim(entry::GetAttrValue(row, "cdefine29"));
    if (!code.empty())
        if (auto id = conn.Scalar("select id from qv_MaterialAppVouch where ccode = ?", {code})) ids.insert(id->Int());
}

}  // namespace

std::string CheckPlanStates(suite::Connection& conn, const pugi::xml_document& body) {
    std::set<long long> ids;
    for (const pugi::xml_node& row : suite::SelectRows(body)) {
        // A line the document is losing asks nothing more of its plan.
        if (entry::Upper(suite::AttributeText(row, "editprop")) == "D") continue;
        NamedPlans(conn, row, ids);
    }
    for (long long id : ids) {
        std::optional<plan::PlanState> state = plan::ReadPlanState(conn, id);
        if (!state) continue;  // gone since: the remainders say so
        if (auto why = plan::RefusalOf(*state, plan::PlanChange::Issue)) return "Tavrel单[" + state->code + "]" + *why;
    }
    return {};
}

}  // namespace issue
