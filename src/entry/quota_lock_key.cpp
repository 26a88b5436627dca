#include "entry/quota_lock_key.h"

#include "entry/text.h"

namespace entry {

// Codes compare without case in the account, so their keys do too; a month stored as "05" is the
// month "5".
std::string QuotaLockKey(const std::string& depCode, const std::string& indicatorCode, const std::string& year,
                         const std::string& period) {
    std::string month = Trim(period);
    while (month.size() > 1 && month[0] == '0') month.erase(0, 1);
    return "qv_information " + Lower(Trim(depCode)) + "\x1f" + Lower(Trim(indicatorCode)) + "\x1f" + Trim(year) +
           "\x1f" + month;
}

}  // namespace entry
