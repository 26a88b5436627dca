#include "entry/filter_result.h"

#include <exception>

#include "entry/option_snapshot.h"

namespace entry {

void SetFilterDepartmentRights(Session& session, suite::Login& login) {
    bool on = true;
    try {
        on = ReadOptions(session).departmentRights;
    } catch (const std::exception&) {
        // Unreadable: the filter offers only granted departments rather than every one.
    }
    login.SetAuthString(on ? "department=true" : "department=false");
}

FilterResult ShowGeneralFilter(suite::GeneralFilter& filter, suite::Login& login, const std::string& filterName,
                               const std::string& subSystem) {
    FilterResult result;
    int16_t flag = 0;
    result.confirmed = filter.ShowFilter(login, "", filterName, subSystem, result.text, flag) == -1;
    result.where = filter.GetFilterWhere();
    return result;
}

void ShowGeneralFilterSetup(suite::GeneralFilter& filter, suite::Login& login, const std::string& filterName,
                            const std::string& subSystem, const std::string& lastText) {
    std::string sub = subSystem, text = lastText;
    filter.ShowFilterSetup(login, "", filterName, sub, text);
}

}  // namespace entry
