#include "plan/store/plan_locks.h"

#include "entry/text.h"

namespace plan {

std::string PlanLockKey(long long id) { return "qv_materialappvouch " + std::to_string(id); }

// Codes compare without case in the account, so their keys do too.
std::string QuotaLockKey(const std::string& depCode, const std::string& indicatorCode, const std::string& year,
                         const std::string& period) {
    return "qv_information " + entry::Lower(entry::Trim(depCode)) + "\x1f" + entry::Lower(entry::Trim(indicatorCode)) +
           "\x1f" + entry::Trim(year) + "\x1f" + entry::Trim(period);
}

}  // namespace plan
