// Date texts as the account stores them.
#pragma once

#include <string>

namespace suite {

// Normalises a date or date-time text for storage: "YYYY-MM-DD" or "YYYY-MM-DD HH:MM:SS"
// ("T" becomes a blank, fractions dropped). Empty text stays empty.
std::string CanonicalDateText(const std::string& text);

}  // namespace suite
