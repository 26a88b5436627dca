// What a person chose in a general filter, returned to the window that showed it: the window
// keeps what it needs of it instead of reading values another window may have changed.
#pragma once

#include <string>

#include "entry/session.h"
#include "suite/services/general_filter.h"

namespace entry {

struct FilterResult {
    bool confirmed = false;
    // The condition, bracketed; after a cancel the one of the values the filter remembers.
    std::string where;
    // The chosen values in words; empty after a cancel.
    std::string text;
};

// Tells `login` whether department rights apply (option 7241; a row that cannot be read counts as
// on), so that the filter shown next offers only the departments the user is granted. Written
// before every filter: the login may be a host window's, which knows nothing of the option.
void SetFilterDepartmentRights(Session& session, suite::Login& login);

// Shows the filter `filterName` of `subSystem` ("ST", "EQ") to the person logged in.
FilterResult ShowGeneralFilter(suite::GeneralFilter& filter, suite::Login& login, const std::string& filterName,
                               const std::string& subSystem = "ST");

// Shows the settings of the filter; `lastText` is the window's last chosen values in words.
void ShowGeneralFilterSetup(suite::GeneralFilter& filter, suite::Login& login, const std::string& filterName,
                            const std::string& subSystem, const std::string& lastText);

}  // namespace entry
