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

// The members are declared in groups, each under the file that defines it.
class FrmInfor : public entry::VoucherWindow, public QuotaWindowHooks {
    // ---- construction and keys — frm_infor.cpp ----
public:
    explicit FrmInfor(entry::ModuleState& m);
    ~FrmInfor() override;
    std::string Key() const override { return kQuotaWindowKey; }
    std::string Caption() const override { return "部门费用定额"; }
    void RunCommand(const std::string& key) override { HXToolbar1_OnCommand(0, key, ""); }
    // The current line's demand date onto every line. No command, key or menu offers it, and
    // quota lines carry no demand date: it can only say that the date is missing.
    void BatchSetDueDate() {
        SetDueDateOfLines([](int) { return true; });
    }

    // ---- controls ----
    QuotaVoucher voucher;                // the shown voucher and its storage
    suite::VoucherControl& ctlVoucher1;  // owned by `voucher`
    QuotaEntryRules rules;               // the control's edit events

private:
    std::optional<std::string> HotKeyCommandOf(int KeyCode, int Shift, std::string* meant) const override;
    void ForgetVoucher() override;
    void ReloadVoucher() override { voucher.ReloadVoucher(); }
    std::string LoadConnectionText() const override { return voucher.m_strConn; }

    // ---- set-up, cards and templates, opening a voucher — frm_infor_setup.cpp ----
public:
    void SetVoucherData() override;

protected:
    void Form_Load() override;

private:
    bool LoadCardList();
    void LoadTemplate() override;
    void cboTemp_Click() override;

    // ---- button states and the commands on a stored quota — frm_infor_commands.cpp ----
public:
    void SetTB(const std::string& ZT) override;
    void CheckSC() override;

private:
    bool MenuItemCommand(const std::string& cMenuId) override;
    void Refresh() override;
    void DeleteCommand() override;
    void CheckCommand() override;
    void UncheckCommand() override;

    // ---- add, edit, save, back — frm_infor_edit.cpp ----
    // Previews the next code; the numbering's switches land in the module state. False after the
    // person was told it failed.
    bool ReadNumbering();
    void AddVoucher() override;
    void EditVoucher() override;
    void SaveVoucher() override;
    void BackVoucher() override;

    // ---- stepping and locate — frm_infor_browse.cpp ----
    void Browse(const std::string& key) override;
    void LocateVoucher() override;
};

}  // namespace quota
