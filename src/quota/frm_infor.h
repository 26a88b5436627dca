// The department expense quota window "部门费用定额" (card "7701"): one quota voucher in the
// voucher control and the toolbar through which every command runs, from the portal toolbar, the
// hot keys and the window's own procedures alike. A new window for every menu call.
//
// A command that claims a function right gives it back on every way out of the command, except
// "add" and "edit", whose rights stay claimed while the voucher is being edited and go with
// "save", "back" or the unload.
#pragma once

#include <string>
#include <vector>

#include "entry/voucher_window.h"
#include "quota/quota_entry_rules.h"
#include "quota/quota_voucher.h"

namespace quota {

class FrmInfor : public entry::VoucherWindow, public QuotaWindowHooks {
public:
    explicit FrmInfor(entry::ModuleState& m);
    ~FrmInfor() override;

    std::string Key() const override { return kQuotaWindowKey; }
    std::string Caption() const override { return "部门费用定额"; }

    // ---- public members the portal, the dispatcher and the storage call ----
    void SetVoucherData() override;
    void SetTB(const std::string& ZT) override;
    void CheckSC() override;
    void RunCommand(const std::string& key) override { HXToolbar1_OnCommand(0, key, ""); }

    // ---- controls ----
    QuotaVoucher voucher;                // the shown voucher and its storage
    suite::VoucherControl& ctlVoucher1;  // owned by `voucher`
    QuotaEntryRules rules;               // the control's edit events

protected:
    void Form_Load() override;

private:
    // ---- what the voucher-window base asks ----
    bool MenuItemCommand(const std::string& cMenuId) override;
    void AddVoucher() override;
    void EditVoucher() override;
    void SaveVoucher() override;
    void BackVoucher() override;
    void DeleteCommand() override;
    void CheckCommand() override;
    void UncheckCommand() override;
    void Refresh() override;
    void Browse(const std::string& key) override;
    void LocateVoucher() override;
    void ReloadVoucher() override { voucher.ReloadVoucher(); }
    void LoadTemplate() override;
    void cboTemp_Click() override;
    std::optional<std::string> HotKeyCommandOf(int KeyCode, int Shift, std::string* meant) const override;
    void ForgetVoucher() override;
    std::string LoadConnectionText() const override { return voucher.m_strConn; }

    bool LoadCardList();
    // Previews the next code; the numbering's switches land in the module state. False after the
    // person was told it failed.
    bool ReadNumbering();
};

}  // namespace quota
