#include "balance/subtotal_roles.h"

#include <unordered_map>

#include "balance/balance_list.h"
#include "suite/base/text.h"

namespace balance {

SubtotalRole SubtotalRoleOf(const std::string& key) {
    using Role = SubtotalRole;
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
            r.emplace(items.substr(at, end - at), Role::MaxText);
            at = end + 2;
        }
        return r;
    }();
    auto found = roles.find(suite::Lower(key));
    return found == roles.end() ? Role::None : found->second;
}

}  // namespace balance
