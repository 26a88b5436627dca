#pragma once
#include <string>

namespace suite {

// A stored date or date-time as a person reads it: "YYYY-MM-DD", or "YYYY-MM-DD HH:MM:SS" when
// the value carries a time of day other than midnight. Documents carry dates as
// "YYYY-MM-DDTHH:MM:SS"; what is stored does not change, only what is shown. Text that is not a
// date passes unchanged.
std::string DisplayDateText(const std::string& text);

// The same where the column's kind is known: a date column never shows a time, a date-time
// column always does.
std::string DisplayDateText(const std::string& text, bool dateOnly);

// True when the text starts with a "YYYY-MM-DD" date.
bool StartsWithIsoDate(const std::string& text);

}  // namespace suite
