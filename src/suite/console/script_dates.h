// Dates in a console script: a script written once runs on any business date, so it names the
// session's date, and days counted from it, instead of writing a calendar day.
//   {date}      the business date, YYYY-MM-DD
//   {date+N}    N days after it ({date-N} before it)
//   {year}      its year
//   {month}     its month, 1 to 12
// Any other text in braces is left as written.
#pragma once

#include <string>

namespace suite {

// The line with each placeholder replaced; throws suite::Error for a placeholder of the date
// whose day count is no number, or a business date that is no day.
std::string ExpandScriptDates(const std::string& line, const std::string& businessDate);

}  // namespace suite
