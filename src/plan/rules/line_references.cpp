// The reference buttons of the line cells: the module runs the user-defined item, project and
// free-item references itself; inventory (several items at once, purchasable and in use at the
// business date) and warehouse get the control's standard references; every other cell none.
#include "entry/rules_support.h"
#include "plan/rules/plan_entry_rules.h"
#include "suite/db/sql_text.h"

namespace plan {

using namespace entry::rules;

void PlanEntryRules::LineProjectReference(int row, std::string& value, suite::ReferArgs& args) {
    int mode = 1;
    int16_t ok = 0;
    Step([&] { RefService().SetupArchiveRef(Login(), 2, 0, "Fitem", "", 0, 1, mode, 1, ok); });
    if (ok == 0) return;
    std::shared_ptr<suite::Recordset> rows, cls;
    Step([&] { RefService().RunRef(); });
    Step([&] { rows = RefService().ChosenRows(); });
    if (!rows) {
        args.cancel = -1;
        return;
    }
    // The chosen class is not looked at: a project of the class "ch" leaves code and name alone.
    Step([&] { value = rows->Text("citemcode"); });
    Step([&] { ctl_.SetBodyText(row, "cname", rows->Field("citemname")); });
    Step([&] { cls = RefService().ChosenClass(); });
    Step([&] { ctl_.SetBodyText(row, "citem_class", cls->Field("citem_class")); });
    Step([&] { ctl_.SetBodyText(row, "citemcname", cls->Field("citem_name")); });
    args.cancel = -1;
}

void PlanEntryRules::BodyBeforeRefer(int row, int col, std::string& value, suite::ReferArgs& args) {
    const suite::ItemDescriptor* item = nullptr;
    Step([&] { item = &ctl_.GetItem(col, 1); });
    if (!item) {
        args.cancel = -1;
        return;
    }
    if (IsUserDefinedKey(item->FieldName)) {
        UserDefinedReference(*item, kPlanCard, value, args);
        return;
    }
    const std::string key = Lower(item->FieldName);
    if (key == "citemcode") {
        LineProjectReference(row, value, args);
    } else if (key == "cinvcode") {
        args.multiSelect = 1;
        Step([&] {
            args.filter = " (bpurchase='1') and (dEDate is null or dEDate>" + suite::QuoteSql(Login().curdate()) + ") ";
        });
        args.refId = "inventory_AA";
    } else if (key == "cwhname" || key == "cwhcode") {
        args.refId = "warehouse_AA";
    } else if (key.size() > 5 && key.compare(0, 5, "cfree") == 0 &&
               (key.substr(5) == "10" || (key.size() == 6 && key[5] >= '1' && key[5] <= '9'))) {
        FreeItemReference(key, value, args);
    } else {
        args.cancel = -1;
    }
}

}  // namespace plan
