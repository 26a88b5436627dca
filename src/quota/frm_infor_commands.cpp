// The quota window's own answers to the commands: the copy item, the toolbar's states, and the
// commands that change the shown voucher's state: verify, unverify, delete and refresh.
#include "db/right_ids.h"
#include "entry/command_right.h"
#include "entry/notify.h"
#include "entry/text.h"
#include "entry/workflow_checks.h"
#include "quota/frm_infor.h"
#include "quota/quota_toolbar.h"
#include "suite/base/error.h"
#include "suite/services/services.h"

namespace quota {

using entry::CommandRight;

// The copy item of "add" is no command here, and does not add either.
bool FrmInfor::MenuItemCommand(const std::string& cMenuId) { return cMenuId == "Copyvouch"; }

void FrmInfor::SetTB(const std::string& ZT) {
    ApplyToolbarMode(Toolbar1, ZT, [this] { return entry::IsPlanWorkflowOn(m_.session); });
    HXToolbar1.RefreshToolbar();
}

void FrmInfor::CheckSC() {
    ApplyQuotaStates(Toolbar1, ShownQuota{voucher.ShownId(), HeadOrEmpty("verify")});
    HXToolbar1.RefreshToolbar();
}

void FrmInfor::Refresh() {
    voucher.ReloadVoucher();
    SetTB("over");
    CheckSC();
}

void FrmInfor::DeleteCommand() {
    CommandRight right(m_.session, db::right::kQuotaDelete);
    if (!right.Claim()) return;
    if (!entry::Trim(HeadOrEmpty("verify")).empty()) return Tell("单据已审核,不能删除!", suite::MsgIcon::Exclamation);
    voucher.DeleteVoucher();
    // Deleted or not, the window ends on the last voucher.
    HXToolbar1_OnCommand(0, "lastpage", "");
}

void FrmInfor::CheckCommand() {
    CommandRight right(m_.session, db::right::kQuotaVerify);
    if (!right.Claim()) return;
    if (ctlVoucher1.VoucherState() != suite::kVoucherBrowsing) return;
    voucher.VerifyVoucher();
    SetTB("over");
    CheckSC();
}

void FrmInfor::UncheckCommand() {
    CommandRight right(m_.session, db::right::kQuotaUnverify);
    if (!right.Claim()) return;
    if (entry::Trim(HeadOrEmpty("verify")).empty()) return Tell("单据未审核,不能弃审!", suite::MsgIcon::Exclamation);
    voucher.UnverifyVoucher();
    SetTB("over");
    CheckSC();
}

}  // namespace quota
