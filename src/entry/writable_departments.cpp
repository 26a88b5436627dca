#include "entry/writable_departments.h"

#include <exception>

#include "db/option_registry.h"
#include "entry/notify.h"
#include "entry/option_snapshot.h"
#include "entry/store_support.h"
#include "entry/text.h"
#include "suite/services/services.h"

namespace entry {

std::optional<std::string> WritableDepartmentsCondition(Session& session, const std::string& column, std::string& why) {
    why.clear();
    try {
        if (!ReadOptions(session).departmentRights) return std::string();
        const suite::Login& login = LoginOf(session);
        auto rights = ServicesOf(session).NewDataRights();
        if (!rights || !rights->InitDataRights(login.HxDbName(), login.cUserId(), 0, 0, why)) return std::nullopt;
        const std::string codes = rights->GetRightCodes("Department", "", "W");
        if (Trim(codes).empty()) return std::string();
        auto list = ParseQuotedList(codes);
        if (!list) {
            why = codes;
            return std::nullopt;
        }
        std::string condition = column + " in (";
        for (size_t i = 0; i < list->size(); ++i) condition += (i == 0 ? "" : ",") + QuoteSql((*list)[i]);
        return condition + ")";
    } catch (const std::exception& e) {
        why = e.what();
        return std::nullopt;
    }
}

void AddWritableDepartments(Session& session, const std::string& column, std::string& where) {
    std::string why;
    std::optional<std::string> condition = WritableDepartmentsCondition(session, column, why);
    if (!condition) {
        Notify(session, why.empty() ? std::string("部门数据权限读取失败!") : "部门数据权限读取失败!\r\n" + why);
        condition = "1 = 0";
    }
    if (condition->empty()) return;
    if (!where.empty()) where += " and ";
    where += " " + *condition;
}

}  // namespace entry
