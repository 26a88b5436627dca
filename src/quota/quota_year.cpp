#include "quota/quota_year.h"

#include <exception>
#include <optional>

#include "entry/text.h"
#include "suite/base/decimal.h"
#include "suite/services/login.h"

namespace quota {

std::string QuotaYearRefusal(const entry::Session& session, const std::string& yearText) {
    std::optional<suite::Decimal> year;
    try {
        year = suite::Decimal::Parse(yearText);
    } catch (const std::exception&) {
        // out of range: no year either
    }
    // The year is stored as a whole number: a fraction is no year either.
    if (!year || year->Sign() < 0 || year->Round(0) != *year) return "年度不合法!";
    const std::string accountYear = session.login ? entry::Trim(session.login->cIYear()) : std::string();
    if (!accountYear.empty() && entry::FormatNumber(*year, "0") != accountYear)
        return "年度必须是本账套年度" + accountYear + "!";
    return {};
}

}  // namespace quota
