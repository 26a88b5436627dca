/*
 * Reads the decimals options over the counts a fresh HostDecimals starts with, so a text that does
 * not parse leaves its count standing.
 */
#include "db/host_decimals.h"

#include "db/option_registry.h"
#include "suite/base/decimal.h"

namespace db {
namespace {

void Read(suite::Connection& conn, const char* id, int& decimals) {
    const auto digits = suite::Decimal::Parse(ReadOptionText(conn, sys::kAccount, id));
    if (digits) decimals = static_cast<int>(digits->Truncate());
}

}  // namespace

suite::HostDecimals ReadHostDecimals(suite::Connection& conn) {
    suite::HostDecimals d;
    Read(conn, option::kQuantityDecimals, d.quantities);
    Read(conn, option::kPriceDecimals, d.prices);
    Read(conn, option::kPieceDecimals, d.pieces);
    Read(conn, option::kRateDecimals, d.rates);
    return d;
}

int ReadQuantityDecimals(suite::Connection& conn) {
    // Starts from the same count as ReadHostDecimals, so the two agree on quantities even when the
    // option is no number.
    int decimals = suite::HostDecimals().quantities;
    Read(conn, option::kQuantityDecimals, decimals);
    return decimals;
}

}  // namespace db
