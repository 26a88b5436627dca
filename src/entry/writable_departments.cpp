/*
 * Turns a user's write rights on departments into an SQL condition and into a sentence for the
 * person. Both read the rights through one helper whose two answers belong together: `read` tells
 * whether the rights could be read, and only then does a missing list mean no limit. When reading
 * fails, the condition added to a query admits no rows, so a failure does not widen what the user
 * sees.
 */
#include "entry/writable_departments.h"

#include <exception>
#include <vector>

#include "db/option_registry.h"
#include "entry/notify.h"
#include "entry/option_snapshot.h"
#include "entry/store_support.h"
#include "entry/text.h"
#include "suite/services/services.h"

namespace entry {

namespace {

// The departments a user may write: nullopt when he is not limited (option 7241 off, or not
// restricted); throws, or returns false through `read`, when the rights cannot be read.
std::optional<std::vector<std::string>> GrantedDepartments(Session& session, bool& read, std::string& why) {
    // Starts as false, so each return that does not set it counts as a failed read.
    read = false;
    why.clear();
    if (!ReadOptions(session).departmentRights) {
        read = true;
        return std::nullopt;
    }
    const suite::Login& login = LoginOf(session);
    auto rights = ServicesOf(session).NewDataRights();
    if (!rights || !rights->InitDataRights(login.HxDbName(), login.cUserId(), 0, 0, why)) return std::nullopt;
    const std::string codes = rights->GetRightCodes("Department", "", "W");
    if (Trim(codes).empty()) {
        read = true;
        return std::nullopt;
    }
    auto list = ParseQuotedList(codes);
    if (!list) {
        // Codes that cannot be parsed become the reason themselves, so the person sees the text
        // that was received.
        why = codes;
        return std::nullopt;
    }
    read = true;
    return list;
}

}  // namespace

std::optional<std::string> WritableDepartmentsCondition(Session& session, const std::string& column, std::string& why) {
    try {
        bool read = false;
        std::optional<std::vector<std::string>> list = GrantedDepartments(session, read, why);
        if (!read) return std::nullopt;
        // An empty string means no limit, while nullopt means failure; callers must keep the two
        // apart.
        if (!list) return std::string();
        std::string condition = column + " in (";
        // Codes 01 and 02 give the column, " in (", both codes passed through QuoteSql with a
        // comma between them, and ")".
        for (size_t i = 0; i < list->size(); ++i) condition += (i == 0 ? "" : ",") + QuoteSql((*list)[i]);
        return condition + ")";
    } catch (const std::exception& e) {
        why = e.what();
        return std::nullopt;
    }
}

std::string WritableDepartmentsLimit(Session& session) {
    try {
        bool read = false;
        std::string why;
        std::optional<std::vector<std::string>> list = GrantedDepartments(session, read, why);
        if (!read || !list) return {};
        std::string granted;
        // Blank codes are skipped, so a list holding nothing else leads to the sentence about
        // having no department.
        for (const std::string& code : *list)
            if (!Trim(code).empty()) granted += (granted.empty() ? "" : ", ") + Trim(code);
        const std::string user = "用户[" + LoginOf(session).cUserId() + "]";
        if (granted.empty())
            return user + "没有任何部门的数据权限 (部门数据权限已启用, 选项 7241), 看不到任何部门的计划; "
                          "请管理员授予他所管部门的数据权限 (部门, 写).";
        return user + "只能看到有数据权限的部门的计划 (部门数据权限已启用, 选项 7241): " + granted + ".";
    } catch (const std::exception&) {
        return {};  // the rights' own failure is told where the list is limited
    }
}

void AddWritableDepartments(Session& session, const std::string& column, std::string& where) {
    std::string why;
    std::optional<std::string> condition = WritableDepartmentsCondition(session, column, why);
    if (!condition) {
        Notify(session, why.empty() ? std::string("部门数据权限读取失败!") : "部门数据权限读取失败!\r\n" + why);
        condition = "1 = 0";
    }
    // No limit leaves the caller's `where` untouched, without a dangling "and".
    if (condition->empty()) return;
    if (!where.empty()) where += " and ";
    where += " " + *condition;
}

}  // namespace entry
