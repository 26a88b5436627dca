// "planexport": the import window, and the plan's lines filled from the rows marked in it. The
// lines change only when the person confirmed, and only when every marked row's item exists.
#include <memory>

#include "entry/notify.h"
#include "entry/rules_support.h"
#include "plan/window/frm_export_excel.h"
#include "plan/window/frm_vouch.h"
#include "suite/base/error.h"

namespace plan {
namespace {

struct ItemData {
    suite::Decimal plannedCost, referenceCost;
    suite::FieldValue warehouse, warehouseName, rate, stockUnit;
};

std::optional<ItemData> LookUpItem(suite::Connection& conn, const std::string& code) {
    suite::Recordset rows = conn.Query(
        "select coalesce(i.iinvrcost,0), coalesce(i.iinvncost,0), i.cdefwarehouse, w.cwhname, c.ichangrate,"
        " coalesce(i.cstcomunitcode,'') from inventory i left join warehouse w on i.cdefwarehouse=w.cwhcode"
        " left join computationunit c on i.cstcomunitcode=c.ccomunitcode where i.cinvcode=?",
        {code});
    if (rows.Eof()) return std::nullopt;
    const auto& r = rows.Rows()[0];
    return ItemData{r[0].DecOrZero(), r[1].DecOrZero(), r[2], r[3], r[4], r[5]};
}

}  // namespace

void FrmVouch::ImportFromSpreadsheet() {
    m_.session.Require({entry::SessionMember::Ui});
    auto import = std::make_shared<FrmExportExcel>(m_);
    import->EnsureLoaded();
    m_.session.ui->RunModal(*import);
    if (import->Loaded() && import->Confirmed()) FillBodyFromExcel(*import);
    import->Unload();
}

void FrmVouch::FillBodyFromExcel(const FrmExportExcel& import) {
    const suite::FlexGrid& grid = import.VSG1;
    const int codeColumn = import.CodeColumn();
    suite::Connection& conn = entry::OpenSharedConnection(m_.session);

    // Every marked row's item first: a missing one leaves the lines as they are.
    std::vector<std::pair<int, ItemData>> rows;
    for (int r = 1; r < grid.Rows(); ++r) {
        if (!import.IsMarked(r)) continue;
        const std::string code = grid.TextMatrix(r, codeColumn);
        std::optional<ItemData> item = LookUpItem(conn, code);
        if (!item) {
            Tell("第" + std::to_string(r) + "行的存货编码[" + code + "]没有存货档案,请先导入存货!");
            return;
        }
        rows.emplace_back(r, *item);
    }

    for (int line = ctlVoucher1.BodyRowCount(); line >= 1; --line) ctlVoucher1.RemoveLine(line);
    ctlVoucher1.AddLine();
    // Marked grid row r fills line r; a column the lines do not have is left out.
    for (const auto& [r, item] : rows) {
        for (int c = 1; c < grid.Cols(); ++c) {
            const std::string key = CaptionField(grid.TextMatrix(0, c));
            if (ctlVoucher1.BodyColumnOf(key) > 0) ctlVoucher1.SetBodyText(r, key, grid.TextMatrix(r, c));
        }
        const suite::Decimal quantity = entry::rules::CellNumber(ctlVoucher1.bodyText(r, "iquantity"));
        ctlVoucher1.SetBodyText(r, "pcost", item.plannedCost);
        ctlVoucher1.SetBodyText(r, "pprice", quantity * item.plannedCost);
        ctlVoucher1.SetBodyText(r, "tcost", item.referenceCost);
        ctlVoucher1.SetBodyText(r, "tprice", quantity * item.referenceCost);
        ctlVoucher1.SetBodyText(r, "cwhcode", item.warehouse);
        ctlVoucher1.SetBodyText(r, "cwhname", item.warehouseName);
        ctlVoucher1.SetBodyText(r, "iinvexchrate", item.rate);
        ctlVoucher1.SetBodyText(r, "cassunit", item.stockUnit);
        const suite::Decimal rate = entry::rules::CellNumber(ctlVoucher1.bodyText(r, "iinvexchrate"));
        if (!rate.IsZero()) ctlVoucher1.SetBodyText(r, "inum", quantity.Divide(rate));
    }
}

}  // namespace plan
