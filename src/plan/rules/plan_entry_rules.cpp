// The frame of the entry rules: attaching to the control, the opening steps of the two checks and
// the dispatch of an edited item by its key.
#include "plan/rules/plan_entry_rules.h"

#include "entry/notify.h"
#include "entry/rules_support.h"
#include "plan/rules/entry_refusals.h"
#include "suite/services/services.h"

namespace plan {

using namespace entry::rules;

// The control belongs to the voucher and is only borrowed here, so the voucher has to outlive
// these rules.
PlanEntryRules::PlanEntryRules(entry::ModuleState& m, PlanVoucher& voucher)
    : VoucherEntryRules(m, voucher.ctlVoucher1), voucher_(voucher) {}

// The handlers that Attach puts into the control capture this object, so they must be cleared
// before it goes, or the next event would call into freed memory.
PlanEntryRules::~PlanEntryRules() { Detach(); }

void PlanEntryRules::Attach() {
    AttachEditEvents();
    suite::VoucherEvents& e = ctl_.events;
    e.BodyRowChange = [this] { BodyRowChange(); };
    e.GridMouseUp = [this](int section, int16_t& button) { GridMouseUp(section, button); };
}

// Touches the control only while attached_ is set, so the destructor can call it for rules that
// were never attached.
void PlanEntryRules::Detach() {
    if (!attached_) return;
    DetachEditEvents();
    suite::VoucherEvents& e = ctl_.events;
    e.BodyRowChange = nullptr;
    e.GridMouseUp = nullptr;
}

// ---- what the rules use -------------------------------------------------------------------

suite::Connection& PlanEntryRules::Conn() { return entry::OpenSharedConnection(m_.session); }

void PlanEntryRules::Notify(const std::string& text) { entry::Notify(m_.session, text, kTitle); }

// Reads the cell afresh at each call, so a calculation sees what earlier steps of the same edit
// wrote into the row.
suite::Decimal PlanEntryRules::Num(int row, const std::string& key) { return CellNumber(ctl_.bodyText(row, key)); }

bool PlanEntryRules::CellEmpty(int row, const std::string& key) { return ctl_.bodyText(row, key).empty(); }

// ---- the two checks -----------------------------------------------------------------------

void PlanEntryRules::BodyCellCheck(std::string& value, int& result, int row, int col, suite::ReferArgs& args) {
    std::unique_ptr<suite::UserDefineRefService> service = CheckService();
    const suite::ItemDescriptor* item = nullptr;
    // Step swallows a failed look-up, which leaves item null; hence the test that follows.
    Step([&] { item = &ctl_.GetItem(col, 1); });
    if (!item) return;  // without its descriptor no rule can name the column
    if (IsUserDefinedKey(item->FieldName) && UserDefinedCheck(service.get(), *item, false, row, value, result, true))
        return;

    const std::string key = Lower(item->FieldName);
    // Comes before the dispatch so that a refused quantity derives nothing: where the account
    // keeps two decimals, 1.234 typed in iquantity sets result to 0, and pieces, rate and amounts
    // stay as they were.
    if (!TypedQuantityKept(row, key, value)) {
        result = 0;
        return;
    }
    // At most one rule runs for an edit, and a key without a branch leaves value and result as
    // they came.
    if (key == "iquantity")
        QuantityEdited(row, value);
    else if (key == "iinvexchrate")
        RateEdited(row, value, args);
    else if (key == "inum")
        PiecesEdited(row, value);
    else if (key == "pfiquantity")
        ApprovedEdited(row, value);
    else if (key == "cinvcode")
        InventoryEdited(row, value, args);
    else if (key == "cwhcode" || key == "cwhname")
        WarehouseEdited(row, key, value);
    else if (key == "pcost" || key == "tcost")
        CostEdited(key, result);
}

void PlanEntryRules::HeadCellCheck(std::string& key, std::string& value, int& result, suite::ReferArgs&) {
    std::unique_ptr<suite::UserDefineRefService> service = CheckService();
    const suite::ItemDescriptor* item = nullptr;
    Step([&] { item = &ctl_.GetItem(key, 0); });
    if (!item) return;
    if (IsUserDefinedKey(item->FieldName) && UserDefinedCheck(service.get(), *item, true, 0, value, result, true)) return;

    const std::string name = Lower(item->FieldName);
    // A refused department sets result to 0 and leaves at once, so no voucher code is taken for a
    // department the header does not hold.
    if (name == "cdepname" || name == "cdepcode") {
        if (!DepartmentEdited(name, value)) {
            result = 0;
            return;
        }
    } else if (name == "cpersonname" || name == "cpersoncode")
        PersonEdited(name, value);
    else if (name == "crdname" || name == "crdcode")
        RequirementTypeEdited(name, value);
    else if (name == "citemcname" || name == "citem_class")
        ProjectClassEdited(name, value);
    else if ((name == "cname" || name == "citemcode") && !ProjectEdited(name, value))
        return;
    // Also reached by header items that have no rule above; a missing descriptor, a finished
    // user-defined check, a refused department or a false from ProjectEdited ends the check
    // earlier.
    TakeVoucherCode();
}

}  // namespace plan
