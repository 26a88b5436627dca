// The costs and amounts of a line: whenever a quantity is accepted, the unit costs are taken
// afresh from the item's record and the amounts recomputed from the quantity just entered.
#include "entry/rules_support.h"
#include "plan/rules/plan_entry_rules.h"

namespace plan {

using namespace entry::rules;

void PlanEntryRules::FillAmounts(int row, const std::string& baseKey) {
    std::optional<suite::Recordset> costs;
    Step([&] {
        costs = Conn().Query("select coalesce(iinvrcost,0), coalesce(iinvncost,0) from inventory where cinvcode=?",
                             {ctl_.bodyText(row, "cinvcode")});
    });
    // Without the item's row every cell keeps its text.
    auto cost = [&](int column) { return costs.value().Field(column).Dec(); };
    Step([&] { ctl_.SetBodyText(row, "pcost", cost(0)); });
    Step([&] { ctl_.SetBodyText(row, "pprice", Num(row, baseKey) * cost(0)); });
    Step([&] { ctl_.SetBodyText(row, "tcost", cost(1)); });
    Step([&] { ctl_.SetBodyText(row, "tprice", Num(row, baseKey) * cost(1)); });
}

}  // namespace plan
