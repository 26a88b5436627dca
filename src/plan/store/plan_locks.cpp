#include "plan/store/plan_locks.h"

#include <algorithm>

namespace plan {

std::string PlanLockKey(long long id) { return "qv_materialappvouch " + std::to_string(id); }

void LockPlansOfLines(suite::Connection& conn, const std::vector<long long>& autoids) {
    if (!conn.Parts().IsServer() || autoids.empty()) return;
    constexpr size_t kPerStatement = 500;
    std::vector<std::string> keys;
    for (size_t first = 0; first < autoids.size(); first += kPerStatement) {
        const size_t last = std::min(autoids.size(), first + kPerStatement);
        std::string marks;
        suite::Params params;
        for (size_t i = first; i < last; ++i) {
            marks += marks.empty() ? "?" : ",?";
            params.emplace_back(autoids[i]);
        }
        suite::Recordset plans =
            conn.Query("select distinct id from qv_MaterialAppVouchs where autoid in (" + marks + ")", params);
        for (; !plans.Eof(); plans.MoveNext()) keys.push_back(PlanLockKey(plans.Field(0).Int()));
    }
    conn.LockKeys(std::move(keys));
}

}  // namespace plan
