#include "plan/store/department_rights.h"

#include <exception>

#include "entry/options.h"
#include "plan/store/store_support.h"

namespace plan {

std::optional<std::vector<std::string>> ParseQuotedList(const std::string& text) {
    std::vector<std::string> codes;
    size_t i = 0;
    auto skipBlanks = [&] {
        while (i < text.size() && text[i] == ' ') ++i;
    };
    skipBlanks();
    if (i == text.size()) return std::nullopt;
    while (true) {
        if (i >= text.size() || text[i] != '\'') return std::nullopt;
        ++i;
        std::string code;
        while (true) {
            if (i >= text.size()) return std::nullopt;
            if (text[i] == '\'') {
                if (i + 1 < text.size() && text[i + 1] == '\'') {
                    code += '\'';
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
            code += text[i++];
        }
        codes.push_back(code);
        skipBlanks();
        if (i == text.size()) return codes;
        if (text[i] != ',') return std::nullopt;
        ++i;
        skipBlanks();
    }
}

std::optional<DepartmentCondition> PlanDepartmentCondition(entry::ModuleState& m, std::string& why) {
    why.clear();
    try {
        DepartmentCondition condition;
        if (entry::GetStOption(m, "7241") != 1) return condition;
        const suite::Login& login = store_detail::LoginOf(m);
        auto rights = store_detail::ServicesOf(m).NewDataRights();
        std::string err;
        if (!rights->InitDataRights(login.HxDbName(), login.cUserId(), 0, 0, err)) {
            why = err;
            return std::nullopt;
        }
        std::string codes = rights->GetRightCodes("Department", "", "W");
        if (codes.empty()) return condition;
        auto list = ParseQuotedList(codes);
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
