// What the lines do without an edit: the cells a line's unit group or origin forbids to change are
// locked when it becomes current; a released mouse button sets the context menu by the voucher's
// state, pops it up (right button) or shows the line item's current stock (left button).
#include "entry/rules_support.h"
#include "entry/shared_lookups.h"
#include "plan/rules/plan_entry_rules.h"
#include "suite/services/services.h"

namespace plan {

using namespace entry::rules;

suite::Decimal PlanEntryRules::GetCurrentStock(const std::string& invCode) {
    try {
        auto read = [&] { return entry::CurrentStockOf(Conn(), invCode); };
        return kept_ ? ReadOnce(kept_->stocks, invCode, read) : read();
    } catch (const suite::UnexpectedPrompt&) {
        throw;
    } catch (const std::exception&) {
        return suite::Decimal();
    }
}

void PlanEntryRules::RecordFailure(const std::string& handler, const std::exception& e) {
    if (m_.session.services) m_.session.services->Log().Append("PlanEntryRules", handler, {}, std::string("failed: ") + e.what());
}

void PlanEntryRules::BodyRowChange() {
    const int line = ctl_.row();
    if (line == 0) return;
    // While quantities are approved only the approved quantity is open: a line change must
    // not open the pieces again.
    if (voucher_.m_bApproving == -1) return;
    JudgeLineLocks(line);
}

void PlanEntryRules::JudgeLineLocks(int line) {
    try {
        if (line < 1 || line > ctl_.BodyRowCount() || voucher_.m_bApproving == -1) return;
        ctl_.ClearLineCellStates(line);
        ctl_.GetItem("inum", 1).Editable = true;
        // A line whose auxiliary unit has no readable group gets no unit locks, but its origin
        // still locks it below.
        std::optional<std::string> type;
        try {
            type = GetUnitGroupType(line);
        } catch (const suite::Error& e) {
            RecordFailure("JudgeLineLocks", e);
        }
        if (type) {
            ctl_.SetCellBackColor(line, "inum", kWhite);
            ctl_.SetCellBackColor(line, "iinvexchrate", kWhite);
            if (*type == "0") {
                ctl_.LockCell(line, "inum", "存货的计量单位组无换算");
                ctl_.LockCell(line, "iinvexchrate", "存货的计量单位组无换算");
            } else if (*type == "1") {
                ctl_.LockCell(line, "iinvexchrate", "固定换算率");
            }
        }
        // Lines taken from a work plan keep their item and quantity.
        if (!ctl_.bodyText(line, "cplanautoid").empty()) {
            ctl_.LockCell(line, "iquantity", "本行来自作业计划");
            ctl_.LockCell(line, "cinvcode", "本行来自作业计划");
        } else {
            ctl_.SetCellBackColor(line, "iquantity", kWhite);
            ctl_.SetCellBackColor(line, "cinvcode", kWhite);
        }
    } catch (const suite::UnexpectedPrompt&) {
        throw;
    } catch (const std::exception& e) {
        RecordFailure("JudgeLineLocks", e);
    }
}

void PlanEntryRules::GridMouseUp(int section, int16_t& button) {
    try {
        if (ctl_.VoucherState() != suite::kVoucherBrowsing) {
            menu_right.menu_editdate.enabled = true;
            menu_right.rowopen.enabled = false;
            menu_right.rowclose.enabled = false;
        } else {
            menu_right.menu_editdate.enabled = false;
            if (!ctl_.headerText("chandler").empty()) {
                // A verified plan: exactly one of the two line commands fits the current line.
                const bool closed = !ctl_.bodyText(ctl_.row(), "cbcloser").empty();
                menu_right.rowopen.enabled = closed;
                menu_right.rowclose.enabled = !closed;
            } else {
                menu_right.rowopen.enabled = false;
                menu_right.rowclose.enabled = false;
            }
        }
        if (section != 1) return;
        if (button == 2) {
            const int line = ctl_.row();
            if (line >= 1 && line <= ctl_.BodyRowCount() && PopupMenu) PopupMenu();
        } else if (button == 1) {
            const std::string code = ctl_.bodyText(ctl_.row(), "cinvcode");
            ctl_.SetHeaderText("currentquantity", GetCurrentStock(code));
        }
    } catch (const suite::UnexpectedPrompt&) {
        throw;
    } catch (const std::exception& e) {
        RecordFailure("GridMouseUp", e);
    }
}

}  // namespace plan
