// What the plan voucher does while a person edits it: the window creates one PlanEntryRules next
// to its PlanVoucher and attaches it, and from then on the voucher control's events 12, 13, 17,
// 19, 23 and 25 reach these handlers:
//
//   plan::PlanVoucher voucher(m, hooks);
//   plan::PlanEntryRules rules(m, voucher);   // declared after the voucher: it goes first
//   rules.PopupMenu = [&] { /* show rules.menu_right.Entries(), run the chosen entry */ };
//   rules.Attach();
//
// The four edit and reference handlers never let an error out: a step that fails is passed over
// without a word and the next one runs (a failed test of a branch takes the branch). The row
// change and the mouse handlers stop at their first failure, also without a word.
//
// Values reach every statement as bound parameters; conditions that the control's standard
// references take as text quote their values, and a project class code becomes part of a table
// name only when it is made of letters and digits. Quantities, rates, costs and amounts are exact
// decimals: products exact, quotients to ten decimal places, neither rounded to the account's
// decimals (the control shows each cell with its column's decimals).
//
// Rights fail closed: when the department rights cannot be read, no department is granted.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "entry/voucher_entry_rules.h"
#include "plan/rules/item_reads.h"
#include "plan/store/plan_line_costs.h"
#include "plan/store/plan_voucher.h"
#include "suite/services/data_rights.h"
#include "suite/base/decimal.h"
#include "suite/console/interaction.h"

namespace plan {

// The lines' context menu, with the enabled states the last release of a mouse button gave it.
struct PlanLineMenu {
    suite::MenuEntry menu_editdate{"menu_editdate", "批改需求日期", true};
    suite::MenuEntry rowclose{"rowclose", "行关闭", true};
    suite::MenuEntry rowopen{"rowopen", "行打开", true};
    std::vector<suite::MenuEntry> Entries() const { return {menu_editdate, rowclose, rowopen}; }
};

// Where the members are defined, by group (the files beside this header):
//   plan_entry_rules.cpp — attaching to the control, BodyCellCheck and HeadCellCheck, small helpers
//   head_department.cpp  — department and person, and the department rights
//   head_items.cpp       — requirement type, project class, project, the voucher code
//   head_references.cpp  — references of the header (HeadBeforeRefer)
//   line_inventory.cpp   — the line's item and its demand date
//   line_quantities.cpp  — quantities, rates, pieces, approved quantities
//   line_costs.cpp       — FillAmounts, CostEdited
//   line_warehouse.cpp   — WarehouseEdited
//   line_references.cpp  — references of the lines (BodyBeforeRefer)
//   row_locks.cpp        — line changes, locks and current stock
class PlanEntryRules : public entry::VoucherEntryRules {
public:
    PlanEntryRules(entry::ModuleState& m, PlanVoucher& voucher);
    ~PlanEntryRules() override;  // detaches

    // Hands the control's six events to the handlers below.
    void Attach();
    void Detach();

    // ---- the handlers, in the control's argument order ----
    void BodyBeforeRefer(int row, int col, std::string& value, suite::ReferArgs& args) override;
    void HeadBeforeRefer(const std::string& key, std::string& value, suite::ReferArgs& args) override;
    void BodyCellCheck(std::string& value, int& result, int row, int col, suite::ReferArgs& args) override;
    void HeadCellCheck(std::string& key, std::string& value, int& result, suite::ReferArgs& args) override;
    void BodyRowChange();
    // The cells the line's unit group or origin forbids to change, judged on the line as it is
    // now: when it becomes current, and again once its item is filled.
    void JudgeLineLocks(int line);
    void GridMouseUp(int section, int16_t& button);

    // ---- procedures the window shares ----
    // "0" without auxiliary unit, else the igrouptype of the auxiliary unit's group ("1" fixed
    // rate, other values floating). Throws suite::Error when the unit has no group or no type.
    std::string GetUnitGroupType(int line);
    // The item's on-hand quantity not reserved for sales orders; 0 when none or on any failure.
    suite::Decimal GetCurrentStock(const std::string& invCode);
    // A line whose code was written by an import filled from its item as typing the code fills
    // it (names, units and rate, default warehouse, user-defined items, current stock, locks);
    // false when no item the plan may hold has the code.
    bool FillLineItem(int line);
    // Why no item the plan may hold at its date has this code, as typing it would say; empty when
    // one has.
    std::string ItemRefusalFor(const std::string& code);
    // The item's costs as ReadItemCosts gives them (it throws alike), read once while an
    // ItemReadsKept lives.
    std::optional<ItemCosts> CostsOfItem(const std::string& code);
    // Why the costs of the item with this code cannot be read (a stored cost that is no number);
    // empty when they can or when no item has the code. Throws when the look-up cannot run.
    std::string CostRefusalFor(const std::string& code);

    // While one lives, each item's look-up, refusal and stock and each unit's group are read once
    // (ItemReads): for an import's confirm, which fills many lines from a few items. Nothing may
    // change items, stock or the plan's date meanwhile.
    class ItemReadsKept {
    public:
        explicit ItemReadsKept(PlanEntryRules& rules);
        ~ItemReadsKept();
        ItemReadsKept(const ItemReadsKept&) = delete;
        ItemReadsKept& operator=(const ItemReadsKept&) = delete;

    private:
        PlanEntryRules& rules_;
    };

    // ---- window state the rules keep and the window may read ----
    // The department codes the rights service last granted for writing, as it gave them ("''"
    // after a read that failed); empty when never read or when the user is not restricted.
    std::string m_DepRights;
    std::unique_ptr<suite::DataRights> m_RightsService;
    PlanLineMenu menu_right;
    // Shows menu_right at the mouse (right button over a line); the window runs the chosen entry.
    std::function<void()> PopupMenu;

private:
    // ---- the check frame ----
    suite::Connection& Conn();
    void Notify(const std::string& text);
    suite::Decimal Num(int row, const std::string& key);
    bool CellEmpty(int row, const std::string& key);

    // ---- line quantities, costs and amounts ----
    void QuantityEdited(int row, std::string& value);
    void RateEdited(int row, std::string& value, suite::ReferArgs& args);
    void PiecesEdited(int row, std::string& value);
    void ApprovedEdited(int row, std::string& value);
    // A typed quantity with more decimals than the account keeps: told, and the cell keeps what
    // it held (false). True for any other text.
    bool TypedQuantityKept(int row, const std::string& key, const std::string& value);
    // A quantity worked out from pieces and rate, as the line keeps it.
    std::string KeptQuantity(const suite::Decimal& quantity);
    // The costs of the item with `code` and the amounts of the quantity in `baseKey`; an item
    // whose costs cannot be read is told and leaves the four cells empty.
    void FillAmounts(int row, const std::string& baseKey, const std::string& code);
    void FillAmounts(int row, const std::string& baseKey);  // of the item the line holds
    void FillAmountsOfItem(int row, const std::string& code);  // after the line took this item
    void CostEdited(const std::string& key, int& result);
    // The option iFloatRateRule; throws suite::Error when it has no row or no value.
    std::string FloatRateRule();

    // ---- inventory and warehouse of a line ----
    void InventoryEdited(int row, std::string& value, suite::ReferArgs& args);
    // The look-up row of an item by code or name, purchasable and in use at the plan's date;
    // nullopt when none. Throws when the query cannot run.
    std::optional<suite::Recordset> FindItem(const std::string& text);
    std::optional<suite::Recordset> ReadItem(const std::string& text);
    // true when the typed text names no usable item: told, and the cell keeps what it had.
    // Also when the found item's costs cannot be read.
    bool RefuseUnknownItem(int row, std::string& value);
    bool RefuseChosenItems(suite::Recordset& chosen, std::string& value);
    bool RefuseItemEntry(const std::string& refusal, std::string& value);  // told; false when empty
    void FillLineFromItem(int row, suite::Recordset& item);
    void FillFoundItem(int line, suite::Recordset& item);
    void TakeOverDueDate(int row);
    void WarehouseEdited(int row, const std::string& key, std::string& value);

    // ---- header items ----
    // False when the department is refused (told why): the item keeps what it held.
    bool DepartmentEdited(const std::string& key, std::string& value);
    void PersonEdited(const std::string& key, std::string& value);
    void RequirementTypeEdited(const std::string& key, std::string& value);
    void ProjectClassEdited(const std::string& key, std::string& value);
    // false when the check ends without the voucher-code step (no project class).
    bool ProjectEdited(const std::string& key, std::string& value);
    void TakeVoucherCode();
    // The departments the user may write when department rights are on (option 7241, on when it
    // cannot be read): nullopt when not restricted, else the granted codes (none after a failed
    // read). Keeps the service's text in m_DepRights.
    // " and <column> in (?,…)" for the departments the user may write; empty without rights.
    std::string GrantedDepartments(const std::string& column, suite::Params& params);
    std::optional<std::vector<std::string>> DepartmentRights();
    bool DepartmentRightsOn();

    // ---- references ----
    void LineProjectReference(int row, std::string& value, suite::ReferArgs& args);
    void HeadProjectReference(const std::string& key, std::string& value, suite::ReferArgs& args);
    void ProjectClassReference(const std::string& key, std::string& value, suite::ReferArgs& args);
    void DepartmentReference(const std::string& key, suite::ReferArgs& args);
    void PersonReference(const std::string& key, suite::ReferArgs& args);

    // ---- row locks, menu ----
    void RecordFailure(const std::string& handler, const std::exception& e);

    PlanVoucher& voucher_;
    int m_Row = 0;
    std::unique_ptr<ItemReads> kept_;  // while an ItemReadsKept lives
};

}  // namespace plan
