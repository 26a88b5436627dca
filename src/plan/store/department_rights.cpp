#include "plan/store/department_rights.h"

#include <exception>

#include "entry/options.h"
#include "entry/store_support.h"
#include "entry/text.h"

namespace plan {

std::optional<DepartmentCondition> PlanDepartmentCondition(entry::ModuleState& m, std::string& why) {
    why.clear();
    try {
        DepartmentCondition condition;
        if (entry::GetStOption(m, "7241") != 1) return condition;
        const suite::Login& login = entry::LoginOf(m);
        auto rights = entry::ServicesOf(m).NewDataRights();
        std::string err;
        if (!rights->InitDataRights(login.HxDbName(), login.cUserId(), 0, 0, err)) {
            why = err;
            return std::nullopt;
        }
        std::string codes = rights->GetRightCodes("Department", "", "W");
        if (codes.empty()) return condition;
        auto list = entry::ParseQuotedList(codes);
        if (!list) {
            why = codes;
            return std::nullopt;
        }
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

}  // namespace plan
