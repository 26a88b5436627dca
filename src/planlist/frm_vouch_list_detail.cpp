// The plan list's reserved-stock pane (the stock a plan line occupies, per warehouse) and the
// opening of the occupied on-hand quantity card.
#include "db/right_ids.h"
#include "entry/options.h"
#include "planlist/frm_current.h"
#include "planlist/frm_vouch_list.h"
#include "suite/base/error.h"

namespace planlist {
namespace {

const long kSubtotalColour = 218 + 226 * 256 + 206 * 65536;

}  // namespace

void FrmVouchList::ShowReservedDetail(long long autoid) {
    // Every step goes on past a failure of its own: a failing query leaves the pane as it was.
    VSG.Visible = true;
    VSG.Height = 1000;
    try {
        Form_Resize();
    } catch (const suite::Error&) {
        // the pane keeps its place; its rows are read below
    }
    try {
        suite::Recordset rs = entry::OpenSharedConnection(m_.session).Query(
            "select s.cwhcode 仓库编码,w.cwhname 仓库名称,s.cinvcode 存货编码,i.cinvname 存货名称,"
            "i.cinvstd 规格型号,s.iquantity 占用现存量 from qv_materialappvouchs_detail s"
            " left join warehouse w on s.cwhcode=w.cwhcode left join inventory i on s.cinvcode=i.cinvcode"
            " where s.qvautoid=? order by s.cwhcode",
            {autoid});
        VSG.SetDataSource(rs);
    } catch (const suite::Error&) {
        return;
    }
    for (int c = 1; c < VSG.Cols(); ++c) VSG.SetColWidth(c, 1400);
    VSG.SetColWidth(0, 400);
    std::string format;
    try {
        format = QuantityFormat(entry::GetQtyDecimals(m_.session));
    } catch (const suite::Error&) {
        // no quantity format: the numbers show as stored
    }
    if (VSG.Cols() <= 6) return;
    if (!format.empty()) VSG.SetColFormat(6, format);
    VSG.SubtotalPosition = 0;
    VSG.Subtotal(suite::gridSubtotalSum, 1, 6, format, kSubtotalColour, "合计");
}

void FrmVouchList::DetailCommand() { FollowCurrentRow(); }

void FrmVouchList::FollowCurrentRow() {
    const int row = VL1.CurrentRow();
    if (row <= 0) return;
    std::optional<long long> id = WholeKey(RowData(row, "autoid"));
    if (!id) return;
    reservedLine_.clear();
    for (const char* key : {"ccode", "cinvcode", "cinvname"}) {
        const std::string text = RowData(row, key);
        if (!text.empty()) reservedLine_ += (reservedLine_.empty() ? "" : " ") + text;
    }
    ShowReservedDetail(*id);
}

void FrmVouchList::EditCurrent() {
    entry::CommandRight right(m_.session, db::right::kPlanListOccupiedStock);
    if (!right.Claim()) return;
    // Without a data row there is no line to maintain.
    if (VL1.RowCount() < 2 || VL1.CurrentRow() < 1) return;
    pugi::xml_document row;
    VL1.RowXml(VL1.CurrentRow(), row);
    if (!card_) card_ = std::make_shared<FrmCurrent>(m_, *this);
    card_->EnsureLoaded();
    card_->billstate = FrmCurrent::kEditing;
    card_->LoadData(row);
    int decimals = entry::GetQtyDecimals(m_.session);
    for (int box : {2, 4, 5}) card_->Refedit[box].DecimalPlaces = decimals;
    UiOf(m_.session).RunModal(*card_);
}

}  // namespace planlist
