// A person's typing into a stock or purchasing document (the console's head and cell): while the
// document is browsed, or the item is locked, nothing is typed and the refusal names the item, why,
// and the way out the user has; a saved or verified document is never changed by typing.
#include "suite/base/error.h"
#include "suite/base/typed_number.h"
#include "suite/base/way_out.h"
#include "suite/host/host_voucher.h"
#include "suite/services/function_rights.h"

namespace suite {

std::string HostVoucherWindow::BrowsingWhy() {
    if (ctlVoucher.VoucherState() != kVoucherBrowsing) return {};
    if (kind_ == HostVoucherKind::PurchaseOrder) return "采购订单只供查看";
    const HostVoucherRights& rights = InfoOf(kind_).rights;
    const RightHeld held = RightsHeldBy(*cnn_, login_->cUserId());
    const WayOutStep add{rights.edit, "增加 (tlbAdd)", "由有增加权限的用户增加"};
    const WayOutStep modify{rights.edit, "修改 (tlbModify)", "由有修改权限的用户修改"};
    const WayOutStep unverify{rights.verify, "弃审 (tlbUnVerify)", "由有弃审权限的用户弃审"};
    if (DocumentId().empty()) return "单据处于浏览状态, " + WayOut(held, {add});
    if (verified_) return "单据已审核, " + WayOut(held, {unverify, modify});
    return "单据已保存, 处于浏览状态, " + WayOut(held, {modify});
}

void HostVoucherWindow::TypeHeader(const std::string& name, const std::string& value) {
    const std::string key = ctlVoucher.NamedKey(0, name);
    std::string why = BrowsingWhy();
    if (why.empty()) why = ctlVoucher.HeaderRefusal(key);
    if (!why.empty()) throw Error(-1, ctlVoucher.TypingRefused(0, 0, key, why));
    ctlVoucher.UserEditHeader(key, value);
}

void HostVoucherWindow::TypeCell(const std::string& line, const std::string& name, const std::string& value) {
    const int row = static_cast<int>(TypedWholeValue(line, "行号"));
    const std::string key = ctlVoucher.NamedKey(1, name);
    std::string why = BrowsingWhy();
    if (why.empty()) why = ctlVoucher.CellRefusal(row, key);
    if (!why.empty()) throw Error(-1, ctlVoucher.TypingRefused(1, row, key, why));
    ctlVoucher.UserEditCell(row, key, value);
}

}  // namespace suite
