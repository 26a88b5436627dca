// The warehouse of a line, entered by code or by name in either cell: the found warehouse puts its
// code and name into the pair; nothing found leaves both empty. Every warehouse may be entered.
#include "entry/rules_support.h"
#include "plan/rules/plan_entry_rules.h"

namespace plan {

using namespace entry::rules;

void PlanEntryRules::WarehouseEdited(int row, const std::string& key, std::string& value) {
    const bool byCode = key == "cwhcode";
    const char* partner = byCode ? "cwhname" : "cwhcode";
    Step([&] { ctl_.SetBodyText(row, partner, ""); });
    Step([&] {
        const std::string text = ctl_.bodyText(row, key);
        suite::Recordset rs =
            Conn().Query("select cwhcode, cwhname from warehouse where cwhcode=? or cwhname=?", {text, text});
        if (rs.Eof()) {
            value.clear();
            return;
        }
        value = rs.Field(byCode ? 0 : 1).Text();
        ctl_.SetBodyText(row, partner, rs.Field(byCode ? 1 : 0));
    });
}

}  // namespace plan
