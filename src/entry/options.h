// Readers of single option rows of the suite's sub-systems (accinformation). A missing row reads
// as the registry's value for a new account (db/option_registry.h); nothing is cached. The
// module's own "ST" options are read together, typed, through entry/option_snapshot.h.
#pragma once

#include <string>

#include "entry/session.h"

namespace entry {

// Any option as text; empty for NULL.
std::string GetAccOption(Session& session, const std::string& cid, const std::string& csysid);
int GetQtyDecimals(Session& session);    // "AA" 19
int GetPriceDecimals(Session& session);  // "AA" 20
// An "AA" option as an integer; when it cannot be read the person is told why and 2 is given.
int GetAaOption(Session& session, const std::string& cid);
// The same, read on `conn`.
int GetAaOption(Session& session, suite::Connection& conn, const std::string& cid);
// The "AA" option named iFloatRateRule, as text.
std::string GetFloatRateRule(Session& session);
std::string GetSysVersion(Session& session);
// Option 7211 (documents may exceed the plan) from its text: "0" and "FALSE", in any letter case
// and with blanks around them, hold documents to the plan; any other value lets them exceed it.
bool OverPlanHeld(const suite::FieldValue& value);

// Converts an option's text to an integer as the readers do; throws suite::Error otherwise.
int OptionToInt(const std::string& text);

}  // namespace entry
