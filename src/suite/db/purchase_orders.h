// The purchase orders the purchasing window makes from requisitions (zpurpoheader, zpurpotail):
// shown as documents, and their open lines offered to the lines of a purchase receipt.
#pragma once

#include <optional>
#include <string>

#include <pugixml.hpp>

#include "suite/base/decimal.h"
#include "suite/db/database.h"

namespace suite {

// The from clause of the order lines still to be received (columns id, cpoid, dpodate, cinvcode,
// cinvname, cinvstd, ccomunitname, iquantity, ireceived, iremain), named orderlines.
std::string OpenOrderLinesSource();

// The order as a document: header id, ccode, ddate; lines autoid, cinvcode, iquantity, the
// quantity received against each (ireceivedqty) and its requisition's code (cappcode).
bool LoadPurchaseOrder(Connection& conn, long long poid, pugi::xml_document& head, pugi::xml_document& body);
std::optional<long long> FindPurchaseOrder(Connection& conn, const std::string& code);

struct OrderLine {
    std::string orderCode;
    std::string itemCode;
    Decimal remaining;  // ordered less what receipts brought in
};
// An order line with something left to receive; nullopt for any other id.
std::optional<OrderLine> FindOpenOrderLine(Connection& conn, const std::string& lineId);

}  // namespace suite
