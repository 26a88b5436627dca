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
// (trimmed), so that it is refused as no number; full-width digits and commas are no number, and
// neither is a blank inside the digits (" 2 000 "): the program prints no such separator.
std::string PlainTypedNumber(std::string_view text);

// The value of a typed number under that rule; nullopt when it is none. Out of range throws as
// Decimal::Parse does.
std::optional<Decimal> ParseTypedNumber(std::string_view text);

// The value of a cell or box that holds a number, read whole by that rule: a blank text is 0
// (nothing typed), a number is its value, and any other text ("12kg", "1,25,0", "2 000") throws
// suite::Error (13) saying that `what` (the item's name, when given) is no number. No reader takes
// a number's leading digits and drops the rest.
Decimal TypedNumberValue(std::string_view text, std::string_view what = {});

// The same for a whole number ("3", "1,000", "2.0"); a fraction or a number past the range of
// long long throws suite::Error (13) saying that `what` is no whole number.
long long TypedWholeValue(std::string_view text, std::string_view what = {});

}  // namespace suite
