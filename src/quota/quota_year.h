// The year a quota may state: a whole number, and a year the account holds or the one after the
// latest, so that the next year's quotas can be typed before the year turns; plans look up their
// quota by the year of their demand date's period.
#pragma once

#include <string>

#include "entry/session.h"

namespace quota {

// Empty when the typed year is fine, else why it is refused.
std::string QuotaYearRefusal(entry::Session& session, const std::string& yearText);

}  // namespace quota
