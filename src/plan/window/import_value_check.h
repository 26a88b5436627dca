// What typing refuses, applied to the import's cells: a worksheet value reaches a plan line or an
// item record only when a person could have typed it there.
#pragma once

#include <optional>
#include <string>

#include "suite/base/decimal.h"
#include "suite/db/database.h"

namespace plan {

// Whether the field holds a number (a quantity, a rate, a cost or an amount).
bool IsNumberField(const std::string& field);
bool IsDateField(const std::string& field);
// A cell's text as the field keeps it: a number as typing takes it (suite/base/typed_number.h), a date that
// typing takes ("2026.12.31", "2026/1/5") as "2026-12-31" (with its time of day, when it has
// one); any other text unchanged.
std::string ImportValueText(const std::string& field, const std::string& text);
// The number a cell holds, thousands separators allowed; nullopt when it holds none.
std::optional<suite::Decimal> ImportNumber(const std::string& text);
// Why the text cannot stand in the field, or empty text when it can (an empty text always can):
// a date the calendar has, a number typing takes, a quantity above 0 with no more decimals than
// the account keeps, pieces and an approved quantity not below 0, a unit the suite knows.
// `quantityPlaces`: the account's quantity decimals ("AA" 19), read once by the caller.
std::string ImportValueFault(suite::Connection& conn, const std::string& field, const std::string& text,
                             int quantityPlaces);

}  // namespace plan
