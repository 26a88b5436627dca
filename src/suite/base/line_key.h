// A line a person names by its key (a receipt's order line, a stock line's plan line). The rows
// store the key as a number, so a typed key is read as the whole number it names: "1", "01", "+1",
// "001" and " 1" are one line wherever lines are added up, compared or stored.
#pragma once

#include <optional>
#include <string_view>

namespace suite {

// The key the text names; nullopt for a text that is no whole number above 0.
std::optional<long long> LineKey(std::string_view typed);

}  // namespace suite
