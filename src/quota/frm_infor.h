// The department expense quota window "部门费用定额" (card "7701"): one quota voucher in the
// voucher control and the toolbar through which every command runs, from the portal toolbar, the
// hot keys and the window's own procedures alike. A new window for every menu call.
//
// A command that claims a function right gives it back on every way out of the command, except
// "add" and "edit", whose rights stay claimed while the voucher is being edited and go with
// "save", "back" or the unload.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "entry/module_form.h"
#include "quota/quota_entry_rules.h"
#include "quota/quota_voucher.h"
#include "suite/bill_format.h"
#include "suite/command_toolbar.h"
#include "suite/data_source.h"
#include "suite/form_controls.h"
#include "suite/interaction.h"
#include "suite/portal_toolbar.h"
#include "suite/voucher_template.h"

namespace quota {

class FrmInfor : public entry::VoucherForm, public QuotaWindowHooks {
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
    void HXToolbar1_OnCommand(int enumType, const std::string& cButtonId, const std::string& cMenuId);
    void ExitForm(int16_t& Cancel, int16_t& UnloadMode) override;

    // ---- what a person does (console, tests) ----
    void Form_KeyDown(int KeyCode, int Shift);
    std::string Draw() const override;
    void Act(const suite::FormAction& action) override;

    // ---- controls ----
    QuotaVoucher voucher;                // the shown voucher and its storage
    suite::VoucherControl& ctlVoucher1;  // owned by `voucher`
    QuotaEntryRules rules;               // the control's edit events
    suite::CommandToolbar Toolbar1;      // hidden: its states are the command states
    suite::PortalToolbar HXToolbar1;     // the portal's mirror of Toolbar1
    suite::ComboBox cboTemp;             // display templates while adding, print templates otherwise
    suite::ComboBox cboBill;             // the card; holds "7701" only

    // ---- window variables ----
    std::string m_strLocateWhere;                // condition of the last confirmed locate, led by " and "
    std::vector<std::string> m_arrCardNumbers;   // card number of each entry of cboBill
    std::vector<std::string> m_arrTemplateIds;   // template id of each entry of cboTemp

protected:
    void Form_Load() override;
    void Form_Unload() override;

private:
    // set-up and templates
    bool LoadCardList();
    void LoadTemplateList(const std::string& templateMode);
    void LoadTemplate();
    void cboTemp_Click();
    void Form_Resize() {}  // sizes mean nothing headless
    int PrintVoucher(int mode);
    void ctlVoucher1_PrintSettingChange(const std::string& settings);
    std::string ChosenTemplateId() const;

    // commands
    void Dispatch(const std::string& cButtonId, const std::string& cMenuId);
    void Help();
    void AddVoucher();
    void EditVoucher();
    void SaveVoucher();
    void BackVoucher();
    void DeleteCommand();
    void CheckCommand();
    void UncheckCommand();
    void Refresh();
    void Browse(const std::string& key);
    void LocateVoucher();
    // Previews the next code; the numbering's switches land in gNumberFlags. False after the
    // person was told it failed.
    bool ReadNumbering();

    // small helpers
    std::string Head(const std::string& key) const { return ctlVoucher1.headerText(key); }
    std::string HeadOrEmpty(const std::string& key) const;
    void Tell(const std::string& text, suite::MsgIcon icon = suite::MsgIcon::Information);
    suite::CallLog& Log() const;

    std::unique_ptr<suite::VoucherTemplate> m_objTemplate;
    std::unique_ptr<suite::BillComponent> m_objBill;
    suite::DefaultDataSource m_objDataSource;
};

}  // namespace quota
