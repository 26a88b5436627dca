// The account's decimals as the stock and purchasing windows show their numbers with them.
#pragma once

#include "suite/db/database.h"
#include "suite/host/host_voucher.h"

namespace db {

// "AA" 19 quantities, 20 prices, 42 pieces, 43 rates; a text that is no number gives the count a
// new account has.
suite::HostDecimals ReadHostDecimals(suite::Connection& conn);
// "AA" 19 alone, read the same way.
int ReadQuantityDecimals(suite::Connection& conn);

}  // namespace db
