// Login contexts handed between the workflow, its audit service and the module, and the registry
// of context tokens through which a login is built again from a context (ConstructFromToken).
//
// Tokens live for the process: the engine registers one for the approver before it calls the
// module and forgets it afterwards.
#pragma once

#include <optional>
#include <string>

#include "suite/services/login_local.h"

namespace suite {

struct LoginContext {
    std::string SubSysID;
    std::string TaskID;
    std::string token;
};

// What a token stands for.
struct ContextUser {
    std::string userId;
    std::string userName;
    std::string accountId;
    std::string year;
    std::string businessDate;
};

// Registers the user under a new token and returns it.
std::string RegisterLoginToken(const ContextUser& user);
std::optional<ContextUser> ResolveLoginToken(const std::string& token);
void ForgetLoginToken(const std::string& token);

// The registry as a login's token resolver.
TokenResolver LoginTokenResolver();

}  // namespace suite
