// What typing reads of items, kept for one import's confirm: the plan's date and the items stay as
// they are while it fills its lines, so an item, its stock, its costs and a unit's group are read once
// however many lines name them (a sheet of thousands of rows names a few items).
#pragma once

#include <map>
#include <optional>
#include <string>

#include "plan/store/plan_line_costs.h"
#include "suite/base/decimal.h"
#include "suite/db/row_values.h"

namespace plan {

// The value kept for `key`, read the first time it is asked for. A read that throws keeps nothing:
// the next ask reads again.
template <class T, class Read>
const T& ReadOnce(std::map<std::string, T>& kept, const std::string& key, Read read) {
    auto found = kept.find(key);
    if (found == kept.end()) found = kept.emplace(key, read()).first;
    return found->second;
}

struct ItemReads {
    std::map<std::string, std::optional<suite::Recordset>> found;       // by the typed text
    std::map<std::string, std::string> refusals;                        // by the typed text
    std::map<std::string, suite::Decimal> stocks;                       // by item code
    std::map<std::string, std::optional<ItemCosts>> costs;              // by item code
    std::map<std::string, std::optional<std::string>> unitGroupTypes;  // by unit code; none without a group
};

}  // namespace plan
