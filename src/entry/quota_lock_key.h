// The key a server transaction locks (suite::Connection::LockKeys) while it reads or changes what
// remains of a department's quota of one indicator in one month: the plans held against it and the
// quota vouchers that set it take the same key, so one of them at a time sees it.
#pragma once

#include <string>

namespace entry {

std::string QuotaLockKey(const std::string& depCode, const std::string& indicatorCode, const std::string& year,
                         const std::string& period);

}  // namespace entry
