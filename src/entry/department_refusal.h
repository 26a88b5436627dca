// Why a department typed into a voucher was not taken, in the words a person reads, so that a
// refused department does not just vanish from its item.
#pragma once

#include <string>

#include "suite/db/database.h"

namespace entry {

struct DepartmentDemands {
    bool endOnly = false;      // only end departments may be entered
    bool expenseOnly = false;  // only designated expense departments may be entered
};

// The reason the department with code or name `text` cannot be entered on `day`: it does not
// exist, is not an end department, has ended, is not an expense department, or else the user has
// no right to it. Empty text is no refusal and gives an empty reason.
std::string DepartmentRefusal(suite::Connection& conn, const std::string& text, const std::string& day,
                              DepartmentDemands demands);

}  // namespace entry
