// Checks of a value as a person types it, by the data type of the column that will hold it.
#pragma once

#include <string>

#include <pugixml.hpp>

namespace suite {

// SQLite keeps a number as REAL: about 15 significant digits survive.
inline constexpr int kExactDigits = 15;

// "YYYY-MM-DD" (also with "/" or "."), optionally followed by a time "HH:MM[:SS]" after a blank
// or "T": a day the calendar has, from 1753 on.
bool ReadsAsDate(const std::string& text);

// Why a typed number cannot be stored exactly, or empty text when it can: it must be a number,
// with at most kExactDigits significant digits and Decimal::kScale decimals; `whole` asks for a
// whole number.
std::string NumberFault(const std::string& text, bool whole = false);

// The schema data type (dt:type) of a document's column; empty when the schema has none.
std::string DocumentColumnType(const pugi::xml_document& doc, const std::string& column);

// Why `text` does not fit a column of schema type `dtType`, or empty text. Empty text fits.
std::string TypedValueFault(const std::string& dtType, const std::string& text);

}  // namespace suite
