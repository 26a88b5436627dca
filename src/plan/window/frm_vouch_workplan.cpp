// "cworkplan": the work-plan filter, the reference window, and the new plan filled from the
// chosen spare-part lines: each into a line of its own added at the end, with its item, quantity,
// warehouse, user-defined items, the item's costs and rate, and the link back to the work plan.
#include <memory>

#include "entry/cls_filter_back.h"
#include "entry/filter_result.h"
#include "entry/shared_lookups.h"
#include "entry/xml_rows.h"
#include "entry/rules_support.h"
#include "plan/window/frm_vouch.h"
#include "plan/window/frm_work_plan_make_vouch.h"
#include "plan/store/plan_line_costs.h"
#include "suite/base/error.h"
#include "suite/base/kept_places.h"
#include "suite/services/services.h"
#include "suite/db/xml_document.h"

namespace plan {

void FrmVouch::WorkPlanCommand() {
    m_.session.Require({entry::SessionMember::Ui, entry::SessionMember::Services, entry::SessionMember::Login});
    auto filter = m_.session.services->NewGeneralFilter();
    filter->SetFilterCallback(std::make_shared<entry::ClsFilterBack>(m_));
    const entry::FilterResult chosen = entry::ShowGeneralFilter(*filter, *m_.session.login, "作业计划明细表", "EQ");
    if (!chosen.confirmed) return;
    auto window = std::make_shared<FrmWorkPlanMakeVouch>(m_);
    window->strWhere = chosen.where;
    window->EnsureLoaded();
    if (window->Loaded()) m_.session.ui->RunModal(*window);
    window->Unload();
    FillFromWorkPlan();
}

// A spare part's quantity as the plan keeps it: rounded to the account's quantity decimals, as
// the work-plan window showed it when it was chosen.
suite::Decimal FrmVouch::WorkPlanQuantity(int line) {
    const std::string text = entry::GetRowValueAt(m_.madeByReference.lines, "fValue", line);
    return suite::KeptFigure(entry::rules::CellNumber(text), ctlVoucher1.Decimals(1, "iquantity"));
}

// A quantity above 0 that the kept decimals turn into none makes no plan line: told, and the plan
// stays as it was.
bool FrmVouch::WorkPlanQuantityKept(int line) {
    const pugi::xml_document& lines = m_.madeByReference.lines;
    const std::string text = entry::GetRowValueAt(lines, "fValue", line);
    if (entry::rules::CellNumber(text).Sign() <= 0 || WorkPlanQuantity(line).Sign() > 0) return true;
    Tell("作业计划[" + entry::GetRowValueAt(lines, "cBillCode", line) + "]的备件[" +
         entry::GetRowValueAt(lines, "cInvCode", line) + "]数量" + text + "按本账套的" +
         std::to_string(suite::KeptPlaces(ctlVoucher1.Decimals(1, "iquantity"))) + "位小数为0, 不能填入Tavrel单!");
    return false;
}

void FrmVouch::FillFromWorkPlan() {
    if (suite::RowCount(m_.madeByReference.heads) == 0) return;
    const pugi::xml_document& lines = m_.madeByReference.lines;
    const int count = static_cast<int>(suite::RowCount(lines));
    suite::Connection& conn = entry::OpenSharedConnection(m_.session);

    // Every item first: a spare part without an inventory record, or whose costs cannot be read,
    // leaves the plan as it was.
    std::vector<ItemCosts> costs;
    for (int i = 0; i < count; ++i) {
        const std::string code = entry::GetRowValueAt(lines, "cInvCode", i);
        const std::string part = "作业计划[" + entry::GetRowValueAt(lines, "cBillCode", i) + "]的备件[" + code + "]";
        std::optional<ItemCosts> found;
        try {
            found = ReadItemCosts(conn, code);
        } catch (const suite::DbError&) {
            throw;
        } catch (const suite::Error& e) {
            Tell(part + ": " + e.what());
            return;
        }
        if (!found) {
            Tell(part + "没有存货档案!");
            return;
        }
        costs.push_back(*found);
        if (!WorkPlanQuantityKept(i)) return;
    }

    for (int n = 1; n <= 16; ++n) {
        const std::string k = std::to_string(n);
        ctlVoucher1.SetHeaderText("cdefine" + k, entry::GetRowValue(m_.madeByReference.heads, "cDefine" + k));
    }
    for (int i = 0; i < count; ++i) {
        auto value = [&](const char* attribute) { return entry::GetRowValueAt(lines, attribute, i); };
        ctlVoucher1.AddLine();
        const int line = ctlVoucher1.BodyRowCount();
        ctlVoucher1.SetBodyText(line, "cinvcode", value("cInvCode"));
        ctlVoucher1.SetBodyText(line, "cinvname", value("cInvName"));
        ctlVoucher1.SetBodyText(line, "cinvstd", value("cInvStd"));
        ctlVoucher1.SetBodyText(line, "cinvm_unit", value("cJldwName"));
        ctlVoucher1.SetBodyText(line, "iquantity", WorkPlanQuantity(i).ToString());
        int16_t groupType = 0;
        ctlVoucher1.SetBodyText(line, "iinvexchrate",
                                entry::GetInvChangeRate(m_.session, ctlVoucher1.bodyText(line, "cinvcode"), groupType));
        const suite::Decimal quantity = entry::rules::CellNumber(ctlVoucher1.bodyText(line, "iquantity"));
        const suite::Decimal rate = entry::rules::CellNumber(ctlVoucher1.bodyText(line, "iinvexchrate"));
        ctlVoucher1.SetBodyText(line, "inum", rate.IsZero() ? std::string() : quantity.Divide(rate).ToString());
        WriteLineCosts(ctlVoucher1, line, costs[static_cast<size_t>(i)], quantity);
        ctlVoucher1.SetBodyText(line, "cplancode", value("cBillCode"));
        ctlVoucher1.SetBodyText(line, "cplanautoid", value("AutoID"));
        ctlVoucher1.SetBodyText(line, "cwhcode", value("cWhCode"));
        ctlVoucher1.SetBodyText(line, "cwhname", value("cWhName"));
        for (int n = 22; n <= 37; ++n)
            ctlVoucher1.SetBodyText(line, "cdefine" + std::to_string(n), value(("cDefine" + std::to_string(n)).c_str()));
        for (int n = 1; n <= 16; ++n)
            ctlVoucher1.SetBodyText(line, "cinvdefine" + std::to_string(n),
                                    value(("cInvDefine" + std::to_string(n)).c_str()));
    }
}

}  // namespace plan
