// The costs and amounts of a plan line, in one place for every way a line gets its item or its
// quantity (typing, picking, import, work-plan fill, approval): the unit costs are the item's, read
// from its record by the rule of typed numbers, and each amount is a quantity times a unit cost.
#pragma once

#include <optional>
#include <string>

#include "suite/base/decimal.h"
#include "suite/controls/voucher_control.h"
#include "suite/db/database.h"

namespace plan {

// An item's unit costs: the planned cost (iinvrcost, into pcost) and the reference cost
// (iinvncost, into tcost).
struct ItemCosts {
    suite::Decimal planned, reference;
};

// A line's amount: quantity times unit cost, exact; the window shows it with its column's places.
suite::Decimal LineAmount(const suite::Decimal& quantity, const suite::Decimal& cost);

// The costs of the item with this code; nullopt when no item has it. A cost the record leaves
// empty is 0. A stored cost that is no number ("1x" on a file account) throws suite::Error naming
// the item, the column and the value: it is never read as 0 or as its leading digits.
std::optional<ItemCosts> ReadItemCosts(suite::Connection& conn, const std::string& code);

// Writes a line's pcost, pprice, tcost and tprice from the costs and the amounts' quantity.
void WriteLineCosts(suite::VoucherControl& ctl, int line, const ItemCosts& costs, const suite::Decimal& quantity);

// Empties those four cells: a line whose item's costs cannot be read shows no figure of another.
void ClearLineCosts(suite::VoucherControl& ctl, int line);

}  // namespace plan
