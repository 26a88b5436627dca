// Telling a person why the claim of a function right was just refused.
#pragma once

#include <string>

#include "entry/session.h"

namespace entry {

// The window or function held by another station, with its user and station, or
// "操作员无此功能权限!" when the user lacks the right.
void TellRightRefused(const entry::Session& session, const std::string& rightId);

}  // namespace entry
