// The department condition under which a plan is loaded by id (and the plan window steps through
// plans): with option 7241 on, only plans of the departments the data-rights service grants for
// writing. The codes are bound, not spliced into the statement.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "entry/module_state.h"
#include "suite/database.h"

namespace plan {

struct DepartmentCondition {
    std::string where;     // "" or " and cdepcode in (?,...)"
    suite::Params params;  // the codes, in the order of the marks
};

// The condition; nullopt when the option or the data-rights service cannot be read, with `why`
// saying what failed. A service that grants no restriction gives an empty condition.
std::optional<DepartmentCondition> PlanDepartmentCondition(entry::ModuleState& m, std::string& why);

}  // namespace plan
