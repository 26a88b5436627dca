// What the console shows and does only in the plan window: the approving state, and a mouse
// button released over the header or the lines.
#include "plan/store/plan_state.h"
#include "plan/window/frm_vouch.h"
#include "suite/base/error.h"

namespace plan {

// The window's edit state, and the shown plan's state in words while it is browsed.
std::string FrmVouch::StateText() const {
    if (voucher.m_bApproving == -1) return "批复";
    const std::string edit = VoucherWindow::StateText();
    if (ctlVoucher1.VoucherState() != suite::kVoucherBrowsing || HeadOrEmpty("id").empty()) return edit;
    try {
        return edit + " 单据状态: " + StateWords(StateOfShown(ctlVoucher1));
    } catch (const suite::Error& e) {
        return edit + " 单据状态: " + e.what();  // a stored state that is no number, named
    }
}

bool FrmVouch::ActOwn(const suite::FormAction& a) {
    if (a.verb != "click") return false;
    // click head|lines [left|right]
    const std::string where = a.Arg(0);
    if (where != "head" && where != "lines") throw suite::Error(-1, "click 需要 head 或 lines");
    const std::string which = a.Arg(1).empty() ? "left" : a.Arg(1);
    if (which != "left" && which != "right") throw suite::Error(-1, "click 的按键应为 left 或 right");
    ctlVoucher1.UserClick(where == "head" ? 0 : 1, which == "left" ? 1 : 2);
    return true;
}

}  // namespace plan
