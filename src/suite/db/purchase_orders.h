// The purchase orders the purchasing window makes from requisitions (zpurpoheader, zpurpotail):
// shown as documents, and their open lines offered to the lines of a purchase receipt.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "suite/base/decimal.h"
#include "suite/db/database.h"

namespace suite {

// The from clause of the order lines still to be received (columns id, poid, irowno: the line's
// number within its order, cpoid, dpodate, cinvcode, cinvname, cinvstd, ccomunitname, iquantity,
// ireceived, iremain), named orderlines.
std::string OpenOrderLinesSource();

// The order as a document: header id, ccode, ddate; lines autoid, cinvcode, iquantity, the
// quantity received against each (ireceivedqty) and its requisition's code (cappcode).
bool LoadPurchaseOrder(Connection& conn, long long poid, pugi::xml_document& head, pugi::xml_document& body);
std::optional<long long> FindPurchaseOrder(Connection& conn, const std::string& code);

struct OrderLine {
    std::string orderCode;
    std::string itemCode;
    Decimal remaining;  // ordered less what the other receipts brought in
};
// What the receipt `receiptId` may still bring in of the order line: its stored lines are not
// counted, as the lines it shows replace them (-1: a new receipt, every stored line counts).
// nullopt when there is no such order line.
std::optional<OrderLine> OrderLineLeft(Connection& conn, long long orderLine, long long receiptId);

// What a purchase requisition still asks to be ordered: per line its quantity less what orders
// made from it already hold, lines with nothing left left out; and the codes of those orders.
struct RequisitionToOrder {
    struct Line {
        long long autoid = 0;
        std::string itemCode;
        Decimal quantity;
    };
    std::vector<Line> lines;
    std::vector<std::string> orders;
};
// Read inside the transaction that writes the order, after its lock: two stations ordering the
// same requisition at once see each other's order.
RequisitionToOrder LeftToOrder(Connection& conn, long long requisitionId);

}  // namespace suite
