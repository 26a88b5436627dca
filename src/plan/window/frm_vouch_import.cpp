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

void FrmVouch::ImportFromSpreadsheet() {
    m_.session.Require({entry::SessionMember::Ui});
    auto import = std::make_shared<FrmExportExcel>(m_);
    for (int line = 1; line <= ctlVoucher1.BodyRowCount(); ++line)
        import->replacedLines += ctlVoucher1.bodyText(line, "cinvcode").empty() ? 0 : 1;
    // A row whose item the plan may not hold, or whose costs cannot be read, is grey. A sheet of
    // thousands of rows names a few items: each one's costs are read once.
    auto costRefusals = std::make_shared<std::map<std::string, std::string>>();
    import->itemRefusal = [this, costRefusals](const std::string& code) {
        const std::string why = rules.ItemRefusalFor(code);
        if (!why.empty()) return why;
        return ReadOnce(*costRefusals, code, [&] { return rules.CostRefusalFor(code); });
    };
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
    // A sheet of thousands of rows names a few items: each is read once.
    PlanEntryRules::ItemReadsKept kept(rules);

    // Every marked row's item first: one the plan may not hold, or whose costs cannot be read,
    // leaves the lines as they are.
    std::vector<int> rows;
    for (int r = 1; r < grid.Rows(); ++r) {
        if (!import.IsMarked(r)) continue;
        const std::string code = grid.TextMatrix(r, codeColumn);
        std::string why = rules.CostRefusalFor(code);
        if (why.empty() && !rules.CostsOfItem(code)) why = "存货编码[" + code + "]没有存货档案,请先导入存货!";
        if (why.empty()) why = rules.ItemRefusalFor(code);
        if (!why.empty()) {
            Tell("工作表第" + std::to_string(import.SheetRow(r)) + "行: " + why);
            return false;
        }
        rows.push_back(r);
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
    for (const int row : rows) {
        const int r = ++line;
        for (const auto& [c, key] : columns) ctlVoucher1.SetBodyText(r, key, grid.TextMatrix(row, c));
        // The item's names, units, warehouse, stock, costs and amounts, as typing its code fills them.
        rules.FillLineItem(r);
        const suite::Decimal quantity = entry::rules::CellNumber(ctlVoucher1.bodyText(r, "iquantity"));
        const suite::Decimal rate = entry::rules::CellNumber(ctlVoucher1.bodyText(r, "iinvexchrate"));
        if (!rate.IsZero()) ctlVoucher1.SetBodyText(r, "inum", quantity.Divide(rate));
    }
    return true;
}

}  // namespace plan
