// Why the claim of a function right was refused, as the person is told.
#pragma once

#include <string>

#include "suite/services/login.h"

namespace suite {

// The function `what` held by another station, named with its station, host, process and user
// (as the login's claims table knows them), or "操作员无此功能权限!" when the user lacks the right.
std::string RightRefusedText(const Login& login, const std::string& what);
// The same for a right another station holds only while it does one thing (`doing`, "保存"): the
// person is told to try again rather than to wait for a window to close.
std::string RightBusyText(const Login& login, const std::string& what, const std::string& doing);

}  // namespace suite
