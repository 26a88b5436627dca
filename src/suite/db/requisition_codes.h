// Purchase requisition codes. A requisition's code is the account's alone, whichever way it is
// made: the purchasing window and the balance's generation take it from one counter, that of card
// "27" in VoucherHistory (the row without cContent), and step past every code a stored requisition
// already bears, so a code typed by hand ahead of the counter is never given again. The caller
// reads and records inside its write transaction holding the requisitions' table lock key
// (TableLockKey("pu_appvouch")), so that two stations never take one number.
#pragma once

#include <optional>
#include <string>

#include "suite/db/database.h"

namespace suite {

inline constexpr const char* kRequisitionCard = "27";

// The code of a number: exactly ten digits with leading zeros.
std::string RequisitionCode(long long number);

struct RequisitionNumber {
    long long number = 0;
    std::string code;
};

// The first number after the counter's last (1 without a row) whose code no stored requisition
// bears. Nothing is recorded. A counter that holds no number raises suite::Error.
RequisitionNumber NextFreeRequisitionNumber(Connection& conn);
// Moves the counter to the highest stored code it could have given, when that is past its last,
// so that the next number is found without stepping over stored codes. A counter that holds no
// number is left as it is.
void SetRequisitionCounterPastStoredCodes(Connection& conn);
// Records `number` as the counter's last, making the counter's row the first time.
void RecordRequisitionNumber(Connection& conn, long long number);
// Both: the next free code, recorded as taken.
std::string TakeRequisitionCode(Connection& conn);

// The id of a stored requisition other than `exceptId` that bears `code` (letter case aside).
std::optional<long long> RequisitionBearingCode(Connection& conn, const std::string& code, long long exceptId = 0);

}  // namespace suite
