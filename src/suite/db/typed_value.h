// Checks of a value as a person types it, by the data type of the column that will hold it.
#pragma once

#include <string>

#include <pugixml.hpp>

namespace suite {

// SQLite keeps a number as REAL: about 15 significant digits survive.
inline constexpr int kExactDigits = 15;

// A day the calendar has: month 1 to 12, day 1 to the days of that month (29 February in leap
// years only). Typing, imports and the statements that store a date all judge a day by it.
bool IsCalendarDay(int year, int month, int day);

// "YYYY-MM-DD" (also with "/" or "."), optionally followed by a time "HH:MM[:SS]" after a blank
// or "T": a day the calendar has, from 1753 on.
bool ReadsAsDate(const std::string& text);

// A date ReadsAsDate takes, as it is stored: "2026.12.31" and "2026/1/5 8:05" as "2026-12-31"
// and "2026-01-05 08:05". Any other text unchanged.
std::string DateTextAsStored(const std::string& text);

// Why a typed number cannot be stored exactly, or empty text when it can: it must be a number
// (suite/base/typed_number.h: thousands separators in groups of three are taken),
// with at most kExactDigits significant digits and Decimal::kScale decimals; `whole` asks for a
// whole number.
std::string NumberFault(const std::string& text, bool whole = false);

// The schema data type (dt:type) of a document's column; empty when the schema has none.
std::string DocumentColumnType(const pugi::xml_document& doc, const std::string& column);

// A schema data type of numbers: a typed value of it is stored as PlainTypedNumber gives it.
bool IsNumberType(const std::string& dtType);

// Why `text` does not fit a column of schema type `dtType`, or empty text. Empty text fits.
std::string TypedValueFault(const std::string& dtType, const std::string& text);

}  // namespace suite
