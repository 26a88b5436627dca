// A document may draw on a plan only while the plan's stored state allows issuing (verified and
// not closed), and on a plan line only while that line is open. The save check asks before the
// host writes; the write-back asks again on the host's connection, inside the host's transaction
// (under the plans' locks its save took), since the plan may have changed in between.
#include <set>
#include <vector>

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

// The first closed plan line a line of the document draws on, named by its plan and its place
// among the plan's lines as the plan shows them.
std::string ClosedPlanLine(suite::Connection& conn, const std::vector<pugi::xml_node>& rows) {
    for (const pugi::xml_node& row : rows) {
        const std::string line = entry::Trim(entry::GetAttrValue(row, "cdefine30"));
        if (line.empty()) continue;
        suite::Recordset rs = conn.Query(
            "select h.ccode, (select count(*) from qv_MaterialAppVouchs o where o.id = l.id and o.autoid <= l.autoid)"
            " from qv_MaterialAppVouchs l join qv_MaterialAppVouch h on h.id = l.id"
            " where l.autoid = ? and length(trim(coalesce(l.cbcloser, ''))) > 0",
            {KeyParam(line)});
        if (!rs.Eof()) return "单据[" + rs.Field(0).Text() + "]第" + rs.Field(1).Text() + "行已关闭, 不能领料!";
    }
    return {};
}

}  // namespace

std::string CheckPlanStates(suite::Connection& conn, const pugi::xml_document& body) {
    std::set<long long> ids;
    std::vector<pugi::xml_node> rows;
    for (const pugi::xml_node& row : suite::SelectRows(body)) {
        // A line the document is losing asks nothing more of its plan.
        if (entry::Upper(suite::AttributeText(row, "editprop")) == "D") continue;
        NamedPlans(conn, row, ids);
        rows.push_back(row);
    }
    for (long long id : ids) {
        std::optional<plan::PlanState> state = plan::ReadPlanState(conn, id);
        if (!state) continue;  // gone since: the remainders say so
        if (auto why = plan::RefusalOf(*state, plan::PlanChange::Issue)) return "Tavrel单[" + state->code + "]" + *why;
    }
    return ClosedPlanLine(conn, rows);
}

}  // namespace issue
