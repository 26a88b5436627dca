/*
 * Builds the user's department rights as an SQL condition with bound codes and tests stored plans
 * against it. The rights are read once into PlanRights, together with the reason when reading
 * fails, so a change can read them before its transaction and apply them inside it. An unreadable
 * condition refuses, while an empty one lets the plan pass without a query.
 */
#include "plan/store/department_rights.h"

#include <exception>

#include "db/option_registry.h"
#include "entry/notify.h"
#include "entry/option_snapshot.h"
#include "entry/store_support.h"
#include "entry/text.h"

namespace plan {

std::optional<DepartmentCondition> PlanDepartmentCondition(entry::Session& session, std::string& why) {
    why.clear();
    try {
        DepartmentCondition condition;
        // With the option off the condition stays empty, which means no restriction; nullopt is
        // kept for failures.
        if (!entry::ReadOptions(session).departmentRights) return condition;
        const suite::Login& login = entry::LoginOf(session);
        auto rights = entry::ServicesOf(session).NewDataRights();
        std::string err;
        if (!rights->InitDataRights(login.HxDbName(), login.cUserId(), 0, 0, err)) {
            why = err;
            return std::nullopt;
        }
        std::string codes = rights->GetRightCodes("Department", "", "W");
        if (codes.empty()) return condition;
        // A code list that cannot be parsed refuses, with the raw text as the reason.
        auto list = entry::ParseQuotedList(codes);
        if (!list) {
            why = codes;
            return std::nullopt;
        }
        // Two codes give " and cdepcode in (?,?)" and two parameters in the same order. The
        // leading "and" means the text must follow an existing where clause.
        condition.where = " and cdepcode in (";
        for (size_t i = 0; i < list->size(); ++i) {
            condition.where += i == 0 ? "?" : ",?";
            condition.params.push_back((*list)[i]);
        }
        condition.where += ")";
        return condition;
    } catch (const std::exception& e) {
        why = e.what();
        return std::nullopt;
    }
}

PlanRights ReadPlanRights(entry::Session& session) {
    PlanRights rights;
    rights.condition = PlanDepartmentCondition(session, rights.why);
    return rights;
}

bool StoredPlanPermitted(entry::Session& session, suite::Connection& conn, const suite::Param& id, std::string& why) {
    return StoredPlanPermitted(ReadPlanRights(session), conn, id, why);
}

bool StoredPlanPermitted(const PlanRights& rights, suite::Connection& conn, const suite::Param& id, std::string& why) {
    const std::optional<DepartmentCondition>& condition = rights.condition;
    if (!condition) {
        why = RightsUnreadableText(rights.why);
        return false;
    }
    if (condition->where.empty()) return true;
    // The id goes first because its mark stands before those of the codes.
    suite::Params params{id};
    params.insert(params.end(), condition->params.begin(), condition->params.end());
    auto stored = conn.Scalar("select count(*) from qv_MaterialAppVouch where id = ?", {id});
    auto inside = conn.Scalar("select count(*) from qv_MaterialAppVouch where id = ?" + condition->where, params);
    // The two counts tell a plan that is gone (stored 0, passes) from one outside the departments
    // (stored 1, inside 0, refused).
    if (stored && stored->Int() > 0 && !(inside && inside->Int() > 0)) {
        why = kPlanDepartmentRefused;
        return false;
    }
    return true;
}

bool DepartmentPermits(const entry::Session& session, const PlanRights& rights, suite::Connection& conn,
                       const suite::Param& id, entry::Transaction& tx) {
    std::string why;
    if (StoredPlanPermitted(rights, conn, id, why)) return true;
    tx.Rollback();
    entry::Notify(session, why);
    return false;
}

std::string RightsUnreadableText(const std::string& why) {
    return why.empty() ? std::string("部门数据权限读取失败!") : "部门数据权限读取失败!\r\n" + why;
}

}  // namespace plan
