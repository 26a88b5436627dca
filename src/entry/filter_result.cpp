#include "entry/filter_result.h"

#include <exception>

#include "entry/option_snapshot.h"
#include "suite/db/database.h"

namespace entry {

void SetFilterDepartmentRights(Session& session, suite::Login& login) {
    bool on = true;
    try {
        on = ReadOptions(session).departmentRights;
    } catch (const suite::DbError&) {
        // The database itself failed (a server gone away): the person is told that, not refused.
        throw;
    } catch (const std::exception&) {
        // An option text that reads as no value: the filter offers only granted departments.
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
