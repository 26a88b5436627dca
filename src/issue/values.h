// How the issuing callbacks read numbers and codes out of host documents.
#pragma once

#include <string>

#include "suite/db/database.h"
#include "suite/base/decimal.h"

namespace issue {

// The number a document's item holds, read whole by the one rule for typed numbers
// (suite/base/typed_number.h, "." the decimal point whatever the locale): an empty item is 0,
// "1,250" is 1250; any other text ("12.5kg", "abc") throws suite::Error (13) saying it is no
// number, never read as its leading digits.
suite::Decimal ValNumber(const std::string& text);

// A whole number of a text, as a conversion that must succeed: throws suite::Error (13) for an
// empty, non-numeric or fractional text.
long long WholeNumber(const std::string& text);
// A decimal number of a text that must convert; throws suite::Error (13) otherwise.
suite::Decimal DecimalNumber(const std::string& text);
// A host line's quantity: a blank one is nothing (0); a text that is no number is refused with a
// sentence that names it (suite::Error 13), never a bare conversion error.
suite::Decimal LineQuantity(const std::string& text);

// A key as a bound value: the whole number when the text is one, else the text itself (which
// matches no numeric key).
suite::Param KeyParam(const std::string& text);

// Codes compare as the suite's database compares them: without regard to ASCII case, trailing
// blanks ignored.
bool SameCode(const std::string& a, const std::string& b);

}  // namespace issue
