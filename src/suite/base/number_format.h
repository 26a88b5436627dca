// Number formats of lists and grids ("0.00", "0.", "#,##0.000"): display only, stored texts stay
// as they are.
#pragma once

#include <string>

namespace suite {

// Decimals a number format shows: the zeros or '#' after its '.', 0 for "0." or "0"; -1 for a
// text that is no number format (empty, "yyyy-mm-dd"...).
int FormatDigits(const std::string& format);

// The text as the format shows it: a number rounded half up to the format's decimals, with
// thousands separators when the format has ','; any other text unchanged.
std::string ApplyNumberFormat(const std::string& text, const std::string& format);

// The number rounded half up to `digits` decimals; the text unchanged when it is no number or
// digits is negative.
std::string FixedDigits(const std::string& text, int digits);

}  // namespace suite
