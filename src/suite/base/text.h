// Text helpers every room uses. Codes and names compare as the suite's database compares them:
// letter case of A-Z aside; other bytes (the UTF-8 of Chinese names) are kept as they are.
#pragma once

#include <string>
#include <string_view>

namespace suite {

// Blanks, tabs and line ends: what a typed or stored text may carry around its value.
inline constexpr const char* kBlanks = " \t\r\n";

// A-Z in lower or upper case; every other byte unchanged.
std::string Lower(std::string text);
std::string Upper(std::string text);

// The text without the leading and trailing characters of `blanks`.
std::string Trim(std::string_view text, std::string_view blanks = kBlanks);

// Equal without regard to the letter case of A-Z.
bool SameText(std::string_view a, std::string_view b);

}  // namespace suite
