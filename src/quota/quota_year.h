// The year a quota may state: a whole number, and the account's own year, since the plans of
// this account look up their quota only in that year.
#pragma once

#include <string>

#include "entry/session.h"

namespace quota {

// Empty when the typed year is fine, else why it is refused.
std::string QuotaYearRefusal(const entry::Session& session, const std::string& yearText);

}  // namespace quota
