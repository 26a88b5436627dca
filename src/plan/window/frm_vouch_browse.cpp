// Stepping through the plans by id and locating one through the plan list's filter. The locate
// condition narrows the stepping until the next locate; with department data rights on, stepping
// keeps to the departments the user may write (the load tests them again).
#include "db/right_ids.h"
#include "entry/command_right.h"
#include "entry/filter_result.h"
#include "entry/notify.h"
#include "entry/store_support.h"
#include "plan/store/department_rights.h"
#include "plan/window/frm_vouch.h"
#include "suite/base/error.h"
#include "suite/services/services.h"
#include "suite/db/xml_document.h"

namespace plan {
namespace {

// The department condition a stepping query adds, or none when it cannot be had.
DepartmentCondition SteppingDepartments(entry::Session& session) {
    std::string why;
    std::optional<DepartmentCondition> condition = PlanDepartmentCondition(session, why);
    return condition ? *condition : DepartmentCondition{};
}

}  // namespace

void FrmVouch::Browse(const std::string& key) {
    suite::Connection& conn = entry::OpenSharedConnection(m_.session);
    const bool byEnd = key == "firstpage" || key == "lastpage";
    std::string shown;
    if (!byEnd) {
        voucher.m_domHead.reset(ctlVoucher1.HeaderDom());
        shown = ShownId();
        if (shown.empty()) return;
    }
    DepartmentCondition departments = SteppingDepartments(m_.session);
    suite::Params params;
    std::string sql;
    if (byEnd) {
        sql = std::string("select coalesce(") + (key == "firstpage" ? "min" : "max") +
              "(id), 0) from qv_kcmaterialapplist where 1=1";
    } else {
        sql = std::string("select id from qv_kcmaterialapplist where id ") + (key == "prepage" ? "<" : ">") + " ?";
        params.push_back(entry::IdParam(shown));
    }
    sql += departments.where + m_strLocateWhere;
    params.insert(params.end(), departments.params.begin(), departments.params.end());
    if (!byEnd) sql += std::string(" order by id ") + (key == "prepage" ? "desc" : "asc") + " limit 1";

    std::optional<suite::FieldValue> found = conn.Scalar(sql, params);
    if (byEnd)
        voucher.LoadVoucherById(found ? found->Text() : "0");
    else if (found)
        voucher.LoadVoucherById(found->Text());

    if (key == "lastpage") {
        if (suite::RowAt(voucher.m_domHead, 0)) SetTB("over");
        CheckSC();
        SetCopyItem();
        HXToolbar1.RefreshToolbar();
    } else {
        CheckSC();
    }
}

void FrmVouch::LocateVoucher() {
    entry::CommandRight right(m_.session, db::right::kPlanLocate);
    if (!right.Claim()) return;

    m_.session.Require({entry::SessionMember::Services, entry::SessionMember::Login});
    auto filter = m_.session.services->NewGeneralFilter();
    const entry::FilterResult chosen = entry::ShowGeneralFilter(*filter, *m_.session.login, "Tavrel单列表");
    if (!chosen.confirmed) return;
    m_strLocateWhere = chosen.where.empty() ? std::string() : " and " + chosen.where;

    // The first plan meeting the condition, in the order of the ids, within the departments the
    // stepping keeps to: a plan the user may not see is not located to be refused on loading.
    DepartmentCondition departments = SteppingDepartments(m_.session);
    std::string sql = "select id from qv_kcmaterialapplist where 1=1" + departments.where + m_strLocateWhere +
                      " order by id limit 1";
    std::optional<suite::FieldValue> found = entry::OpenSharedConnection(m_.session).Scalar(sql, departments.params);
    if (found) voucher.LoadVoucherById(found->Text());
    if (!HeadOrEmpty("ccode").empty()) {
        SetTB("over");
        CheckSC();
    }
}

}  // namespace plan
