// Readers of option rows (accinformation: csysid, cid or cName, cvalue). Nothing is cached here:
// each call runs one query. Readers that need a row raise suite::Error when it is missing.
#pragma once

#include <string>

#include "entry/module_state.h"

namespace entry {

// Any option as text; empty when there is no row or the value is NULL.
std::string GetAccOption(ModuleState& m, const std::string& cid, const std::string& csysid);
// An "ST" option as a flag: 0 only for the exact text "0", 1 otherwise (NULL included).
int GetStOption(ModuleState& m, const std::string& cid);
// The same flag read through a given connection, opened with the login's text when closed.
int GetStOptionFlag(const std::string& cid, suite::Connection& conn, const suite::Login* login);
// An "ST" option converted to an integer.
int GetStOptionValue(ModuleState& m, const std::string& cid);
int GetQtyDecimals(ModuleState& m);    // "AA" 19
int GetPriceDecimals(ModuleState& m);  // "AA" 20
// An "AA" option as an integer; when it cannot be read the person is told why and 2 is given.
int GetAaOption(ModuleState& m, const std::string& cid);
// The "AA" option named iFloatRateRule, as text.
std::string GetFloatRateRule(ModuleState& m);
std::string GetSysVersion(ModuleState& m);
// Option 7211 (documents may exceed the plan) from its text: "0" and "FALSE", in any letter case
// and with blanks around them, hold documents to the plan; any other value lets them exceed it.
bool OverPlanHeld(const suite::FieldValue& value);

// Converts an option's text to an integer as the readers do; throws suite::Error otherwise.
int OptionToInt(const suite::FieldValue& value);

}  // namespace entry
