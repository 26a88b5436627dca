// The stock pane of the balance window: the current row's item per warehouse, shown while option
// 7244 is on; and the window's layout, which follows that option.
#include "balance/balance_load.h"
#include "balance/summary_statements.h"
#include "balance/balance_support.h"
#include "balance/frm_matter.h"
#include "db/balance_read_indexes.h"
#include "db/option_registry.h"
#include "entry/option_snapshot.h"
#include "entry/options.h"
#include "suite/base/error.h"

namespace balance {
namespace {

constexpr long kSumColour = 0xCEE2DA;  // RGB(218, 226, 206) in the grid's blue-green-red order

}  // namespace

// Option 7244 is read at every row change; a failure leaves the pane as it was.
void FrmMatter::VL1_RowChange() {
    try {
        if (entry::ReadOptions(m_.session).showAvailable && VL1.CurrentRow() > 0)
            ShowStockDetail(Cell(VL1, VL1.CurrentRow(), "cinvcode"), Cell(VL1, VL1.CurrentRow(), "cdepcode"));
    } catch (const suite::Error&) {
        // the pane is an aid to the eye: it keeps what it showed
    }
}

// The department is handed over but does not narrow the stock.
void FrmMatter::ShowStockDetail(const std::string& invCode, const std::string&) {
    if (invCode.empty()) return;
    const bool occupied = entry::ReadOptions(m_.session).byWarehouse;
    std::string sql =
        "select i.cinvcode \"存货编码\", max(i.cinvname) \"存货名称\", max(i.cinvstd) \"规格型号\","
        " max(c.ccomunitname) \"计量单位\", cs.cwhcode \"仓库编号\", max(w.cwhname) \"仓库名称\","
        " sum(cs.iQuantity) \"现存数量\","
        " sum(" + db::StockAvailable("cs.") + ") \"可用量\"";
    if (occupied) sql += ", sum(g.iquantity) \"已占用现存量\"";
    sql += " from v_CurrentStock cs inner join inventory i on i.cinvcode = cs.cinvcode"
           " left join warehouse w on cs.cwhcode = w.cwhcode"
           " left join computationunit c on i.ccomunitcode = c.ccomunitcode";
    if (occupied)
        sql += " left join (select cwhcode, cinvcode, coalesce(sum(iquantity), 0) iquantity"
               " from qv_materialappvouchs_detail where qvautoid in (select autoid from qv_materialappvouchs"
               " where coalesce(cbcloser, '') = '' and coalesce(cpcode, '') <> '') group by cwhcode, cinvcode) g"
               " on cs.cwhcode = g.cwhcode and cs.cinvcode = g.cinvcode";
    sql += " where cs.cinvcode = ? and cs.cwhcode in (select cwhcode from warehouse where bmrp = 1" +
           WarehouseAnd(m_.warehousePick.where) + ") group by i.cinvcode, cs.cwhcode order by i.cinvcode, cs.cwhcode";
    suite::Recordset rows = entry::OpenSharedConnection(m_.session).Query(sql, {invCode});

    VSG.SetDataSource(rows);
    for (int col = 1; col < VSG.Cols(); ++col) VSG.SetColWidth(col, 1400);
    VSG.SetColWidth(0, 400);
    VSG.SetColWidth(5, 0);
    const std::string format = DecimalsFormat(entry::GetQtyDecimals(m_.session));
    const int last = entry::ReadOptions(m_.session).byWarehouse ? 9 : 8;
    for (int col = 7; col <= last && col < VSG.Cols(); ++col) VSG.SetColFormat(col, format);
    VSG.DisplaySetting = 0;
    for (int col = 7; col <= last && col < VSG.Cols(); ++col)
        VSG.Subtotal(suite::gridSubtotalSum, 1, col, format, kSumColour, "合计");
}

// The pane shows only while option 7244 is on; the list takes the rest of the window.
void FrmMatter::Form_Resize() {
    bool shown = false;
    try {
        shown = entry::ReadOptions(m_.session).showAvailable;
    } catch (const suite::Error&) {
        // an option that cannot be read hides the pane, as when it is off
    }
    VSG.Visible = shown;
    VSG.Height = shown ? 1000 : 0;
    if (shown) ArrangePanes();
}

}  // namespace balance
