/*
 * Keeps a process-wide map from generated tokens to users, so a login can be rebuilt from a token
 * alone. Registering adds an entry, resolving leaves it in place for further use, and forgetting
 * removes it. One mutex guards every access to the map.
 */
#include "suite/services/login_context.h"

#include <map>
#include <mutex>

#include "suite/services/guid.h"

namespace suite {
namespace {

struct Registry {
    std::mutex lock;
    std::map<std::string, ContextUser> users;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

std::string RegisterLoginToken(const ContextUser& user) {
    RandomGuidSource guids;
    std::string token = FormatGuid(guids.NewGuid());
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> guard(r.lock);
    r.users[token] = user;
    return token;
}

std::optional<ContextUser> ResolveLoginToken(const std::string& token) {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> guard(r.lock);
    auto found = r.users.find(token);
    if (found == r.users.end()) return std::nullopt;
    // Returns a copy made under the lock, so it stays valid if the token is then forgotten.
    return found->second;
}

void ForgetLoginToken(const std::string& token) {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> guard(r.lock);
    r.users.erase(token);
}

TokenResolver LoginTokenResolver() {
    return [](const std::string& token) -> std::optional<TokenLogin> {
        auto user = ResolveLoginToken(token);
        // An unknown or forgotten token yields no login.
        if (!user) return std::nullopt;
        return TokenLogin{user->userId, user->userName, user->businessDate};
    };
}

}  // namespace suite
