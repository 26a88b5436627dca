// The department condition under which a plan is loaded by id (and the plan window steps through
// plans): with option 7241 on, only plans of the departments the data-rights service grants for
// writing. The codes are bound, not spliced into the statement.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "entry/session.h"
#include "entry/store_support.h"
#include "suite/db/database.h"

namespace plan {

struct DepartmentCondition {
    std::string where;     // "" or " and cdepcode in (?,...)"
    suite::Params params;  // the codes, in the order of the marks
};

// The condition; nullopt when the option or the data-rights service cannot be read, with `why`
// saying what failed. A service that grants no restriction gives an empty condition.
std::optional<DepartmentCondition> PlanDepartmentCondition(entry::Session& session, std::string& why);

// What a person is told when a plan is opened by id that is gone or lies outside his departments,
// and when he would change a stored plan of a department he may not write.
inline constexpr const char* kPlanNotFoundOrNotPermitted = "单据不存在或没有该部门的数据权限!";
inline constexpr const char* kPlanDepartmentRefused = "没有该部门的数据权限,不能操作此单据!";

// The user's department rights as read for one action. A change reads them before its
// transaction begins: the data-rights service reads through a connection of its own, which during
// the transaction would need a server session besides the transaction's.
struct PlanRights {
    std::optional<DepartmentCondition> condition;  // nullopt: unreadable, `why` says why
    std::string why;
};
PlanRights ReadPlanRights(entry::Session& session);

// Whether the stored plan with this id (bound) lies within the user's departments; a plan that is
// gone passes, there is nothing left to protect. Rights that cannot be read refuse, with `why`
// telling the person; a plan outside refuses with kPlanDepartmentRefused.
bool StoredPlanPermitted(entry::Session& session, suite::Connection& conn, const suite::Param& id, std::string& why);
bool StoredPlanPermitted(const PlanRights& rights, suite::Connection& conn, const suite::Param& id, std::string& why);

// Inside `tx`: whether the stored plan lies within the user's departments; when not, the
// transaction is rolled back and the user told why.
bool DepartmentPermits(const entry::Session& session, const PlanRights& rights, suite::Connection& conn,
                       const suite::Param& id, entry::Transaction& tx);

// "部门数据权限读取失败!" with what failed on a line of its own.
std::string RightsUnreadableText(const std::string& why);

}  // namespace plan
