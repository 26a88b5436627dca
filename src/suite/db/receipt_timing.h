// When a purchase receipt takes effect, as the stock module's option "ST" 246 says: when it is
// verified (and is taken back when unverified) for "TRUE", when it is saved for "FALSE". The one
// reader of the option: the plans' receipt procedure and the requisitions' received quantities
// read it alike.
#pragma once

#include <string>

#include "suite/db/database.h"

namespace suite {

enum class ReceiptTiming { AtSave, AtVerify };

// The option's text: "TRUE" or "FALSE" in any letter case, blanks around allowed; an empty text
// is the value a new account has ("TRUE"). Any other text throws suite::Error naming it, so that
// no receipt is counted by a value nobody chose.
ReceiptTiming ReceiptTimingOf(const std::string& text);

// The option as the account on `conn` stores it; an account without its row reads as a new one.
ReceiptTiming ReadReceiptTiming(Connection& conn);

}  // namespace suite
