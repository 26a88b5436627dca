/*
 * Maps each list column to what a subtotal row shows in it, from one table built on first use and
 * shared by both lookups. Fixed columns are listed by hand, and the user item columns are added
 * from the list that UserItemColumns gives.
 */
#include "balance/subtotal_roles.h"

#include <unordered_map>

#include "balance/balance_list.h"
#include "suite/base/text.h"

namespace balance {

namespace {

using Role = SubtotalRole;

// Keys must be in lower case, because SubtotalRoleOf lowers the key it looks up.
const std::unordered_map<std::string, Role>& Roles() {
    static const std::unordered_map<std::string, Role> roles = [] {
        std::unordered_map<std::string, Role> r = {
            {"cinvcode", Role::Code},        {"dduedate", Role::Earliest},   {"iquantity", Role::Sum},
            {"pfiquantity", Role::Sum},      {"puiquantity", Role::Sum},     {"tziquantity", Role::Sum},
            {"pprice", Role::Sum},           {"tprice", Role::Sum},          {"fpiquantity", Role::Zero},
            {"hhl", Role::MaxNumber},        {"pcost", Role::MaxNumber},     {"tcost", Role::MaxNumber},
            {"cuser", Role::MaxCode},        {"cpersoncode", Role::MaxCode}, {"citem_class", Role::MaxCode},
            {"citemcode", Role::MaxCode},    {"cpersonname", Role::MaxText}, {"citemname", Role::MaxText},
            {"cbs", Role::MaxText}};
        const std::string items = UserItemColumns("", "");
        for (size_t at = 0; at < items.size();) {
            size_t end = items.find(", ", at);
            if (end == std::string::npos) end = items.size();
            // For "a, b" the first pass takes "a" and moves to 3, the second takes "b" and moves
            // to 6, past the end. A name already listed above keeps its role.
            r.emplace(items.substr(at, end - at), Role::MaxText);
            at = end + 2;
        }
        return r;
    }();
    return roles;
}

}  // namespace

SubtotalRole SubtotalRoleOf(const std::string& key) {
    auto found = Roles().find(suite::Lower(key));
    return found == Roles().end() ? Role::None : found->second;
}

std::vector<std::string> SummedColumns() {
    std::vector<std::string> keys;
    // The map is unordered, so callers get the keys in no fixed order.
    for (const auto& [key, role] : Roles())
        if (role == Role::Sum) keys.push_back(key);
    return keys;
}

}  // namespace balance
