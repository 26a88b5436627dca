// The quota window's construction, its hot keys and what it lets go when it closes.
#include "quota/frm_infor.h"

#include "db/right_ids.h"
#include "quota/quota_toolbar.h"
#include "suite/services/services.h"

namespace quota {

// The members are initialised in the order the header declares them. `voucher` has to stay first,
// because `ctlVoucher1` is a reference to a member of it and `rules` is built on it.
FrmInfor::FrmInfor(entry::ModuleState& m)
    : VoucherWindow(m, {kQuotaCard,
                        {db::right::kQuota, db::right::kQuotaAdd, db::right::kQuotaEdit, db::right::kQuotaDelete},
                        "部门费用定额.htm",
                        "quota"}),
      voucher(m, *this),
      ctlVoucher1(voucher.ctlVoucher1),
      rules(m, voucher) {
    BindControl(ctlVoucher1);
    BuildQuotaToolbar(Toolbar1);
    rules.Attach();
}

FrmInfor::~FrmInfor() = default;

std::optional<std::string> FrmInfor::HotKeyCommandOf(int KeyCode, int Shift, std::string* meant) const {
    // Both tests are needed: a voucher being added or edited is not browsing, and an empty window
    // is browsing but has no id.
    const bool browsingStored = ctlVoucher1.VoucherState() == suite::kVoucherBrowsing && !voucher.ShownId().empty();
    return HotKeyCommand(KeyCode, Shift, Toolbar1, browsingStored, meant);
}

void FrmInfor::ForgetVoucher() {
    voucher.m_domHead.reset();
    voucher.m_domBody.reset();
}

}  // namespace quota
