#include "entry/filter_result.h"

namespace entry {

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
