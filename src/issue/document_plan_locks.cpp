// The plans a host document's save may change or is held against, locked on a server account
// before anything else of the save, so that two documents writing back into one plan line, or a
// document and a change of its plan, follow one another.
#include <set>

#include "entry/text.h"
#include "issue/callback_steps.h"
#include "issue/values.h"
#include "plan/store/plan_locks.h"
#include "suite/db/xml_document.h"

namespace issue {
namespace {

void AddPlans(suite::Connection& conn, const std::string& sql, const suite::Params& params, std::set<long long>& ids) {
    suite::Recordset rs = conn.Query(sql, params);
    for (; !rs.Eof(); rs.MoveNext()) ids.insert(rs.Field(0).Int());
}

}  // namespace

void LockDocumentPlans(HostReads& reads, const pugi::xml_document& head, const pugi::xml_document& body) {
    if (!reads.Host().Parts().IsServer()) return;
    std::vector<long long> lines;
    std::set<long long> ids;
    for (const pugi::xml_node& row : suite::SelectRows(body)) {
        const suite::Decimal line = ValNumber(suite::AttributeText(row, "cdefine30"));
        if (line.Sign() > 0 && line.Round(0) == line) lines.push_back(line.Truncate());
        const std::string code = entry::Trim(suite::AttributeText(row, "cdefine29"));
        if (!code.empty()) AddPlans(reads.Conn(), "select id from qv_MaterialAppVouch where ccode = ?", {code}, ids);
    }
    for (long long id : plan::PlansOfLines(reads.Conn(), lines)) ids.insert(id);
    // A generated purchase requisition gives the plan lines of its deleted lines back.
    const std::string id = entry::Trim(suite::AttributeText(suite::RowAt(head, 0), "id"));
    if (!id.empty() && reads.GetCardNumber(suite::AttributeText(suite::RowAt(head, 0), "ivtid")) == "27")
        AddPlans(reads.Conn(),
                 "select distinct id from qv_MaterialAppVouchs where cpautoid in (select AutoID from pu_appvouchs where ID=?)",
                 {KeyParam(id)}, ids);
    plan::LockPlans(reads.Host(), std::vector<long long>(ids.begin(), ids.end()));
}

}  // namespace issue
