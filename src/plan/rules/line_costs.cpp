// The costs and amounts of a line: whenever a quantity is accepted, or the line takes another
// item, the unit costs are taken afresh from the item's record and the amounts recomputed from the
// quantity. A cost is never typed, so that cost times quantity is the amount on every line.
#include "entry/rules_support.h"
#include "plan/rules/entry_refusals.h"
#include "plan/rules/plan_entry_rules.h"

namespace plan {

using namespace entry::rules;

void PlanEntryRules::FillAmounts(int row, const std::string& baseKey) {
    std::optional<suite::Recordset> costs;
    Step([&] {
        const std::string code = ctl_.bodyText(row, "cinvcode");
        auto read = [&] {
            return Conn().Query("select coalesce(iinvrcost,0), coalesce(iinvncost,0) from inventory where cinvcode=?",
                                {code});
        };
        costs = kept_ ? ReadOnce(kept_->costs, code, read) : read();
    });
    // Without the item's row every cell keeps its text.
    auto cost = [&](int column) { return costs.value().Field(column).Dec(); };
    Step([&] { ctl_.SetBodyText(row, "pcost", cost(0)); });
    Step([&] { ctl_.SetBodyText(row, "pprice", Num(row, baseKey) * cost(0)); });
    Step([&] { ctl_.SetBodyText(row, "tcost", cost(1)); });
    Step([&] { ctl_.SetBodyText(row, "tprice", Num(row, baseKey) * cost(1)); });
}

// A typed cost would stand beside an amount worked out from another: the cell keeps the item's.
void PlanEntryRules::CostEdited(const std::string& key, int& result) {
    Notify(CostCellRefusal(key));
    result = 0;
}

// The amounts follow the approved quantity once there is one, as approving computes them.
void PlanEntryRules::FillAmountsOfItem(int row) {
    if (Test([&] { return CellEmpty(row, "iquantity"); })) return;
    FillAmounts(row, Test([&] { return !Num(row, "pfiquantity").IsZero(); }) ? "pfiquantity" : "iquantity");
}

}  // namespace plan
