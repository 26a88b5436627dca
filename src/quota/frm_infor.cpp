// The quota window's construction, its closing and unloading, and the hot keys.
#include "quota/frm_infor.h"

#include "entry/command_right.h"
#include "entry/notify.h"
#include "quota/quota_toolbar.h"
#include "suite/error.h"
#include "suite/services.h"

namespace quota {

FrmInfor::FrmInfor(entry::ModuleState& m)
    : VoucherForm(m), voucher(m, *this), ctlVoucher1(voucher.ctlVoucher1), rules(m, voucher) {
    BuildQuotaToolbar(Toolbar1);
    cboTemp.Click = [this] { cboTemp_Click(); };
    HXToolbar1.OnCommand = [this](int enumType, const std::string& button, const std::string& item) {
        HXToolbar1_OnCommand(enumType, button, item);
    };
    ctlVoucher1.events.PrintSettingChange = [this](const std::string& settings) {
        ctlVoucher1_PrintSettingChange(settings);
    };
    rules.Attach();
}

FrmInfor::~FrmInfor() = default;

std::string FrmInfor::HeadOrEmpty(const std::string& key) const {
    try {
        return ctlVoucher1.headerText(key);
    } catch (const suite::Error&) {
        return {};  // no voucher shown yet: the control knows no items
    }
}

void FrmInfor::Tell(const std::string& text, suite::MsgIcon icon) {
    if (!m_.gUi) throw suite::Error(91, "对象变量或 With 块变量未设置");
    m_.gUi->MessageBox(text, "提示", icon, suite::MsgButtons::Ok);
}

suite::CallLog& FrmInfor::Log() const {
    if (!m_.gSuite) throw suite::Error(91, "对象变量或 With 块变量未设置");
    return m_.gSuite->Log();
}

void FrmInfor::Form_KeyDown(int KeyCode, int Shift) {
    const bool browsingStored = ctlVoucher1.VoucherState() == 0 && !voucher.ShownId().empty();
    if (std::optional<std::string> command = HotKeyCommand(KeyCode, Shift, Toolbar1, browsingStored))
        HXToolbar1_OnCommand(0, *command, "");
}

void FrmInfor::ExitForm(int16_t& Cancel, int16_t&) {
    if (ctlVoucher1.VoucherState() != 0) {
        if (!m_.gUi) throw suite::Error(91, "对象变量或 With 块变量未设置");
        const suite::MsgAnswer answer = m_.gUi->MessageBox("是否保存对当前单据的编辑？", "提示", suite::MsgIcon::Question,
                                                           suite::MsgButtons::YesNoCancel);
        if (answer == suite::MsgAnswer::Yes) {
            HXToolbar1_OnCommand(0, "save", "");
            if (ctlVoucher1.VoucherState() != 0) {
                Cancel = 3;  // the save did not finish: the edit stays on screen
                return;
            }
        } else if (answer != suite::MsgAnswer::No) {
            Cancel = 3;
            return;
        }
    }
    voucher.m_domHead.reset();
    voucher.m_domBody.reset();
    Unload();
    Cancel = 0;
}

void FrmInfor::Form_Unload() {
    m_.gOpenMode.clear();
    // A voucher left being edited (closed without saving) gives its rights back with the window.
    for (const char* right : {"ST090900", "ST090901", "ST090902", "ST090903"})
        entry::ReleaseRight(m_, right);
    HXToolbar1.PortalObject.reset();
}

}  // namespace quota
