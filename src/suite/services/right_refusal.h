// Why the claim of a function right was refused, as the person is told.
#pragma once

#include <string>

#include "suite/services/login.h"

namespace suite {

// The function `what` held by another station, named with its station, host, process and user
// (as the login's claims table knows them), or "操作员无此功能权限!" when the user lacks the right.
std::string RightRefusedText(const Login& login, const std::string& what);

}  // namespace suite
