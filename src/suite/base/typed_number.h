// A number as a person types it: the one rule for every typed number (voucher cells, list cells).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "suite/base/decimal.h"

namespace suite {

// The typed text as the rest of the program reads a number: blanks around it dropped and the
// thousands separators the program itself prints taken out, when they stand in groups of three
// ("1,250.50", "-280,000"). Text grouped any other way ("1,25,0", "1,5") comes back as typed
// (trimmed), so that it is refused as no number; full-width digits and commas are no number.
std::string PlainTypedNumber(std::string_view text);

// The value of a typed number under that rule; nullopt when it is none. Out of range throws as
// Decimal::Parse does.
std::optional<Decimal> ParseTypedNumber(std::string_view text);

}  // namespace suite
