/*
 * Reads an item's planned price and reference cost from the inventory table and fills a voucher
 * line's cost and amount cells from them, or blanks those cells. Amounts are quantity times cost,
 * with no rounding here.
 */
#include "plan/store/plan_line_costs.h"

#include "suite/base/typed_number.h"

namespace plan {

suite::Decimal LineAmount(const suite::Decimal& quantity, const suite::Decimal& cost) { return quantity * cost; }

std::optional<ItemCosts> ReadItemCosts(suite::Connection& conn, const std::string& code) {
    suite::Recordset rs = conn.Query("select iinvrcost, iinvncost from inventory where cinvcode=?", {code});
    // An unknown item code gives nullopt, distinct from an item whose costs are zero.
    if (rs.Eof()) return std::nullopt;
    // A file account's column takes any text; it is read as a person's typed number would be.
    auto cost = [&](int column, const char* caption) {
        return suite::TypedNumberValue(rs.Field(column).Text(), "存货[" + code + "]的" + caption);
    };
    return ItemCosts{cost(0, "计划价"), cost(1, "参考成本")};
}

// Quantity 3 at a planned price of 2.5 writes pprice 7.5; tprice follows from the reference cost
// in the same way.
void WriteLineCosts(suite::VoucherControl& ctl, int line, const ItemCosts& costs, const suite::Decimal& quantity) {
    ctl.SetBodyText(line, "pcost", costs.planned);
    ctl.SetBodyText(line, "pprice", LineAmount(quantity, costs.planned));
    ctl.SetBodyText(line, "tcost", costs.reference);
    ctl.SetBodyText(line, "tprice", LineAmount(quantity, costs.reference));
}

void ClearLineCosts(suite::VoucherControl& ctl, int line) {
    for (const char* key : {"pcost", "pprice", "tcost", "tprice"}) ctl.SetBodyText(line, key, "");
}

}  // namespace plan
