// Sums of numbers as the server writes its NUMERIC values ("-12.50"), added exactly as texts: the
// server's own sum of the same values, spelled as it spells it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace db {

// `a` + `b`, with as many decimals as the one of them with more, as the server adds NUMERIC
// values. None where either is not a plain decimal (the server's NaN or infinity, an exponent).
std::optional<std::string> AddDecimalTexts(std::string_view a, std::string_view b);

}  // namespace db
