// What purchase receipts brought in against each purchase requisition line (pu_appvouchs
// .iReceivedQTY): the quantities of the receipt lines received against the order lines made from
// it. A receipt counts once it takes effect, as the stock option "246" says of receipts
// (suite/db/receipt_timing.h): when it is verified, or when it is saved. The received
// quantity is set anew from the receipts that count, never moved by a difference, so that a
// receipt verified, unverified, saved, edited or deleted leaves it right whatever came before.
#pragma once

#include <vector>

#include "suite/db/database.h"

namespace suite {

// The requisition lines that the stored lines of receipt `receiptId` were received against.
std::vector<long long> ReceivedRequisitionLines(Connection& conn, long long receiptId);

// Sets the received quantity of each of `requisitionLines` from the receipts that count, inside
// the caller's transaction; one station at a time on a server account.
void RecountReceived(Connection& conn, const std::vector<long long>& requisitionLines);

// The same for every requisition line that an order line was made from: an account's received
// quantities rebuilt from its receipts.
void RecountAllReceived(Connection& conn);

}  // namespace suite
