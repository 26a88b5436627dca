// The departments a user may write, as a condition for a reference list's filter. Rights that
// cannot be read give no condition at all, so the caller shows nothing rather than everything.
#pragma once

#include <optional>
#include <string>

#include "entry/session.h"

namespace entry {

// "" when option 7241 is off or the user is not restricted; else "<column> in ('..',..)" with each
// code quoted. nullopt when the option or the rights cannot be read, with `why` saying what failed.
std::optional<std::string> WritableDepartmentsCondition(Session& session, const std::string& column, std::string& why);

// Why a list limited to those departments may come out empty, in a sentence: the departments the
// user is granted, or that he is granted none and what to ask for. Empty text when the user is
// not limited or the rights cannot be read.
std::string WritableDepartmentsLimit(Session& session);

// Appends the condition to `where` with "and"; when the rights cannot be read, the person is told
// why and the condition matches no row.
void AddWritableDepartments(Session& session, const std::string& column, std::string& where);

}  // namespace entry
