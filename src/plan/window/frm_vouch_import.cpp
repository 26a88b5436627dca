// "planexport": the import window, and the plan's lines filled from the rows marked in it. The
// lines change only when the person confirmed, and only when every marked row's item may stand
// in the plan; each line is then filled from its item as typing its code fills it. The marked
// rows become lines 1, 2, … one after another: a row left behind leaves no empty line, which a
// person would take for the first free one. The person is told how many rows came in and which
// stayed behind, and why.
#include <map>
#include <memory>
#include <vector>

#include "entry/notify.h"
#include "entry/rules_support.h"
#include "plan/window/frm_export_excel.h"
#include "plan/window/frm_vouch.h"
#include "suite/base/error.h"

namespace plan {
namespace {

struct ItemCosts {
    suite::Decimal planned, reference;
};

std::optional<ItemCosts> LookUpCosts(suite::Connection& conn, const std::string& code) {
    suite::Recordset rows = conn.Query(
        "select coalesce(iinvrcost,0), coalesce(iinvncost,0) from inventory where cinvcode=?", {code});
    if (rows.Eof()) return std::nullopt;
    return ItemCosts{rows.Rows()[0][0].DecOrZero(), rows.Rows()[0][1].DecOrZero()};
}

}  // namespace

void FrmVouch::ImportFromSpreadsheet() {
    m_.session.Require({entry::SessionMember::Ui});
    auto import = std::make_shared<FrmExportExcel>(m_);
    for (int line = 1; line <= ctlVoucher1.BodyRowCount(); ++line)
        import->replacedLines += ctlVoucher1.bodyText(line, "cinvcode").empty() ? 0 : 1;
    import->itemRefusal = [this](const std::string& code) { return rules.ItemRefusalFor(code); };
    import->EnsureLoaded();
    m_.session.ui->RunModal(*import);
    // What came in and what stayed behind is told as a line that asks nothing.
    if (import->Loaded() && import->Confirmed() && FillBodyFromExcel(*import))
        m_.session.ui->Notice(import->TakenSentence());
    import->Unload();
}

bool FrmVouch::FillBodyFromExcel(const FrmExportExcel& import) {
    const suite::FlexGrid& grid = import.VSG1;
    const int codeColumn = import.CodeColumn();
    suite::Connection& conn = entry::OpenSharedConnection(m_.session);
    // A sheet of thousands of rows names a few items: each is read once.
    PlanEntryRules::ItemReadsKept kept(rules);
    std::map<std::string, std::optional<ItemCosts>> costsByCode;

    // Every marked row's item first: one the plan may not hold leaves the lines as they are.
    std::vector<std::pair<int, ItemCosts>> rows;
    for (int r = 1; r < grid.Rows(); ++r) {
        if (!import.IsMarked(r)) continue;
        const std::string code = grid.TextMatrix(r, codeColumn);
        const std::optional<ItemCosts>& costs =
            ReadOnce(costsByCode, code, [&] { return LookUpCosts(conn, code); });
        const std::string why = !costs ? "存货编码[" + code + "]没有存货档案,请先导入存货!" : rules.ItemRefusalFor(code);
        if (!why.empty()) {
            Tell("工作表第" + std::to_string(import.SheetRow(r)) + "行: " + why);
            return false;
        }
        rows.emplace_back(r, *costs);
    }

    for (int line = ctlVoucher1.BodyRowCount(); line >= 1; --line) ctlVoucher1.RemoveLine(line);
    ctlVoucher1.AddLine();
    // The k-th marked row fills line k; a column the lines do not have is left out. The item's own
    // names, units, warehouse and stock then stand over what the sheet said of them.
    std::vector<std::pair<int, std::string>> columns;
    for (int c = 1; c < grid.Cols(); ++c) {
        std::string key = CaptionField(grid.TextMatrix(0, c));
        if (ctlVoucher1.BodyColumnOf(key) > 0) columns.emplace_back(c, std::move(key));
    }
    int line = 0;
    for (const auto& [row, costs] : rows) {
        const int r = ++line;
        for (const auto& [c, key] : columns) ctlVoucher1.SetBodyText(r, key, grid.TextMatrix(row, c));
        rules.FillLineItem(r);
        const suite::Decimal quantity = entry::rules::CellNumber(ctlVoucher1.bodyText(r, "iquantity"));
        ctlVoucher1.SetBodyText(r, "pcost", costs.planned);
        ctlVoucher1.SetBodyText(r, "pprice", quantity * costs.planned);
        ctlVoucher1.SetBodyText(r, "tcost", costs.reference);
        ctlVoucher1.SetBodyText(r, "tprice", quantity * costs.reference);
        const suite::Decimal rate = entry::rules::CellNumber(ctlVoucher1.bodyText(r, "iinvexchrate"));
        if (!rate.IsZero()) ctlVoucher1.SetBodyText(r, "inum", quantity.Divide(rate));
    }
    return true;
}

}  // namespace plan
