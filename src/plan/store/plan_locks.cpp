/*
 * Builds the lock key of each plan and hands a whole list to the connection at once; PlansOfLines
 * supplies the plan ids where only line ids are known.
 */
#include "plan/store/plan_locks.h"

#include <algorithm>

namespace plan {

std::string PlanLockKey(long long id) { return "qv_materialappvouch " + std::to_string(id); }

void LockPlans(suite::Connection& conn, const std::vector<long long>& ids) {
    std::vector<std::string> keys;
    for (long long id : ids) keys.push_back(PlanLockKey(id));
    conn.LockKeys(std::move(keys));
}

std::vector<long long> PlansOfLines(suite::Connection& conn, const std::vector<long long>& autoids) {
    std::vector<long long> plans;
    if (!conn.Parts().IsServer()) return plans;
    constexpr size_t kPerStatement = 500;
    // 1200 line ids take three statements, with 500, 500 and 200 placeholders.
    for (size_t first = 0; first < autoids.size(); first += kPerStatement) {
        const size_t last = std::min(autoids.size(), first + kPerStatement);
        std::string marks;
        suite::Params params;
        for (size_t i = first; i < last; ++i) {
            marks += marks.empty() ? "?" : ",?";
            params.emplace_back(autoids[i]);
        }
        // Distinct works within one statement only: a plan whose lines fall into two batches
        // appears twice in the result, and an autoid without a stored line adds nothing.
        suite::Recordset rs =
            conn.Query("select distinct id from qv_MaterialAppVouchs where autoid in (" + marks + ")", params);
        for (; !rs.Eof(); rs.MoveNext()) plans.push_back(rs.Field(0).Int());
    }
    return plans;
}

}  // namespace plan
