// A plan found by part of its code, as a person searches by a piece of a voucher number: an index
// of the runs of three characters of every plan header's code answers `ccode like '%0999%'`, which
// no ordinary index can.
//
// A file account keeps a full-text table of the codes (the engine's trigram tokenizer, cases
// folded) by triggers on the header table; a server account a trigram index on the code as text,
// when its database can have the extension for it (without it the list reads as before).
#pragma once

#include <string>

#include "suite/db/database.h"

namespace db {

// The file account's table of plan codes by their runs of three characters.
inline constexpr const char* kPlanCodeIndex = "qv_materialappvouch_code";

// Makes the index of plan codes and fills it from the headers there are. True when made; false on
// a server whose database cannot have the extension (not installed, or no right to make it), which
// leaves the account and its transaction as they were.
bool CreatePlanCodeIndex(suite::Connection& conn);

// `where`, a condition on the plan list's view, with each `ccode like '…' [escape '…']` that must
// hold for a row (not under an `or` or a `not`) read through the index: where codes fold per value
// (a server) the code is compared as text, which its index answers, the same comparison; otherwise
// the codes' index narrows the plans first and the `like` still decides. The rows are those of
// `where`; a condition the index cannot help (no run of three plain characters, the code's beginning
// or end counting as one where the pattern is held to it) stays as it was.
std::string PlanCodeSearch(const std::string& where, const suite::DialectCapabilities& can);

}  // namespace db
