// The costs and amounts of a line: whenever a quantity is accepted, or the line takes another
// item, the unit costs are taken afresh from the record of the item the line holds and the amounts
// recomputed from the quantity (plan/store/plan_line_costs.h). A cost is never typed, so that cost
// times quantity is the amount on every line.
#include "entry/rules_support.h"
#include "plan/rules/entry_refusals.h"
#include "plan/rules/plan_entry_rules.h"

namespace plan {

using namespace entry::rules;

std::optional<ItemCosts> PlanEntryRules::CostsOfItem(const std::string& code) {
    auto read = [&] { return ReadItemCosts(Conn(), code); };
    return kept_ ? ReadOnce(kept_->costs, code, read) : read();
}

std::string PlanEntryRules::CostRefusalFor(const std::string& code) {
    try {
        CostsOfItem(code);
    } catch (const suite::DbError&) {
        throw;
    } catch (const suite::Error& e) {
        return e.what();
    }
    return {};
}

void PlanEntryRules::FillAmounts(int row, const std::string& baseKey, const std::string& code) {
    std::optional<ItemCosts> costs;
    try {
        costs = CostsOfItem(code);
        if (!costs) throw suite::Error(13, "存货编码[" + code + "]没有存货档案!");
    } catch (const suite::DbError&) {
        return;  // a look-up that cannot run is passed over: the cells keep their texts
    } catch (const suite::Error& e) {
        // Said, and no figure stays that was not worked out from this item and quantity.
        Notify(e.what());
        Step([&] { ClearLineCosts(ctl_, row); });
        return;
    }
    Step([&] { WriteLineCosts(ctl_, row, *costs, Num(row, baseKey)); });
}

void PlanEntryRules::FillAmounts(int row, const std::string& baseKey) {
    std::string code;
    Step([&] { code = ctl_.bodyText(row, "cinvcode"); });
    FillAmounts(row, baseKey, code);
}

// A typed cost would stand beside an amount worked out from another: the cell keeps the item's.
void PlanEntryRules::CostEdited(const std::string& key, int& result) {
    Notify(CostCellRefusal(key));
    result = 0;
}

// The amounts follow the approved quantity once there is one, as approving computes them. A line
// without a quantity has no amount, and none of the costs of an item it held before.
void PlanEntryRules::FillAmountsOfItem(int row, const std::string& code) {
    if (Test([&] { return CellEmpty(row, "iquantity"); })) {
        Step([&] { ClearLineCosts(ctl_, row); });
        return;
    }
    FillAmounts(row, Test([&] { return !Num(row, "pfiquantity").IsZero(); }) ? "pfiquantity" : "iquantity", code);
}

}  // namespace plan
