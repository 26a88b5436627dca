#include "quota/quota_year.h"

#include <exception>
#include <optional>
#include <vector>

#include "entry/text.h"
#include "suite/base/decimal.h"
#include "suite/services/account_years.h"
#include "suite/services/login.h"

namespace quota {
namespace {

// The account's years; an account whose periods cannot be read holds the login's year.
std::vector<int> AccountYears(entry::Session& session) {
    if (!session.login) return {};
    const suite::Login& login = *session.login;
    std::vector<int> held = suite::HeldYears(entry::OpenSharedConnection(session), login.cAcc_Id());
    if (held.empty()) {
        auto year = suite::Decimal::Parse(entry::Trim(login.cIYear()));
        if (year) held.push_back(static_cast<int>(year->Truncate()));
    }
    return held;
}

}  // namespace

std::string QuotaYearRefusal(entry::Session& session, const std::string& yearText) {
    std::optional<suite::Decimal> year;
    try {
        year = suite::Decimal::Parse(yearText);
    } catch (const std::exception&) {
        // out of range: no year either
    }
    // The year is stored as a whole number: a fraction is no year either.
    if (!year || year->Sign() < 0 || year->Round(0) != *year) return "年度不合法!";
    const std::vector<int> held = AccountYears(session);
    if (held.empty()) return {};
    const std::string typed = entry::FormatNumber(*year, "0");
    for (int y : held)
        if (typed == std::to_string(y)) return {};
    const std::string next = std::to_string(held.back() + 1);
    if (typed == next) return {};
    return "年度必须是本账套的年度" + suite::YearsText(held, "、") + "或下一年度" + next + "!";
}

}  // namespace quota
