// The plan voucher window "Tavrel单" (card "7201"): one plan in the voucher control and the
// toolbar through which every command of the plan runs, from the portal toolbar, the hot keys and
// the window's own procedures alike. A new window for every menu call.
//
// Every command goes through HXToolbar1_OnCommand. A command that claims a function right gives
// it back on every way out of the command, except "add", "Copyvouch" and "edit", whose rights stay
// claimed while the voucher is being edited and go with "save", "back" or the unload.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "entry/module_form.h"
#include "plan/rules/plan_entry_rules.h"
#include "plan/store/plan_voucher.h"
#include "plan/window/plan_toolbar.h"
#include "suite/bill_format.h"
#include "suite/command_toolbar.h"
#include "suite/data_source.h"
#include "suite/interaction.h"
#include "suite/portal_toolbar.h"
#include "suite/voucher_template.h"

namespace plan {

// A drop-down list of the window: entries by position; choosing an entry, by the person or by
// the window, raises Click.
struct DropDownList {
    std::vector<std::string> items;
    int ListIndex = -1;
    std::function<void()> Click;

    void Clear();
    void AddItem(const std::string& text) { items.push_back(text); }
    void SetListIndex(int index);
    std::string Text() const;
    int ListCount() const { return static_cast<int>(items.size()); }
};

// An entry of the lines' context menu "右键".
class FrmVouch : public entry::VoucherForm, public PlanWindowHooks {
public:
    explicit FrmVouch(entry::ModuleState& m);
    ~FrmVouch() override;

    std::string Key() const override { return kPlanWindowKey; }
    std::string Caption() const override { return "Tavrel单"; }

    // ---- public members the portal, the dispatcher and the storage call ----
    void SetVoucherData() override;
    void SetTB(const std::string& ZT) override;
    void CheckSC() override;
    void RunCommand(const std::string& key) override;
    void HXToolbar1_OnCommand(int enumType, const std::string& cButtonId, const std::string& cMenuId);
    void ExitForm(int16_t& Cancel, int16_t& UnloadMode) override;
    void m_mht_ReceiveMessage(const std::string& sender, const std::string& sMessage);

    // ---- what a person does (console, tests) ----
    void Form_KeyDown(int KeyCode, int Shift);
    // Chooses an entry of the template list.
    void ChooseTemplate(int index) { cboTemp.SetListIndex(index); }
    std::string Draw() const override;
    void Act(const suite::FormAction& action) override;
    // Shows the lines' context menu with these entries and runs the entry chosen (the entry
    // rules decide which entries are enabled).
    void PopupMenuRight(const std::vector<suite::MenuEntry>& entries);

    // ---- controls ----
    PlanVoucher voucher;                  // the shown plan and its storage
    suite::VoucherControl& ctlVoucher1;   // the voucher control, owned by `voucher`
    suite::CommandToolbar Toolbar1;       // hidden: its states are the command states
    suite::PortalToolbar HXToolbar1;      // the portal's mirror of Toolbar1
    DropDownList cboTemp;                 // display templates while editing, print templates while browsing
    DropDownList cboBill;                 // cards; its entry gives the card cboTemp lists
    PlanEntryRules rules;                 // what the voucher does while items and cells are edited

    // ---- window variables ----
    std::string m_strLocateWhere;              // condition of the last confirmed locate, led by " and "
    std::vector<std::string> m_aCardNumbers;   // card number of each entry of cboBill
    std::vector<std::string> m_aTemplateIds;   // template id of each entry of cboTemp

protected:
    void Form_Load() override;
    void Form_Unload() override;

private:
    class AuditHandler;

    // set-up and templates
    void LoadTemplateList(const std::string& mode);
    void LoadTemplate();
    bool LoadCardList();
    void cboTemp_Click();
    void Form_Resize();
    void RegisterAuditHandler();
    void UnregisterAuditHandler();
    void EmptyPlanIntoControl();
    std::string ChosenTemplateId() const;
    void KeepApprovedQuantityReadOnly();

    // buttons
    ShownPlan ShownPlanItems() const;
    void SetCopyItem();

    // closing, lines' context menu, demand dates
    void menu_editdate_Click();

    // printing
    int PrintVoucher(int mode);
    void ctlVoucher1_PrintSettingChange(const std::string& settings);

    // unverify guards
    bool HasBalancePlanRows();
    // The shown plan as stored lies within the user's departments; when not the user is told.
    bool ShownPlanPermitted();
    bool HasMaterialRequisitions();

    // commands
    void Dispatch(const std::string& cButtonId, const std::string& cMenuId);
    void Help();
    // intake and linked documents
    void ImportFromSpreadsheet();
    void FillBodyFromExcel(const class FrmExportExcel& import);
    void WorkPlanCommand();
    void FillFromWorkPlan();
    void LinkQuery(const std::string& key);
    void AddVoucher();
    void CopyVoucher();
    void EditVoucher();
    void ApproveVoucher();
    void SaveVoucher();
    void BackVoucher();
    void Browse(const std::string& key);
    void LocateVoucher();
    void CheckVoucher();
    void UncheckVoucher();
    void CloseCommand();
    void OpenCommand();
    void DeleteCommand();
    void SubmitCommand();
    void CancelCommand();
    void SeekCheck();
    bool TakeNewCode();

    // small helpers
    std::string Head(const std::string& key) const { return ctlVoucher1.headerText(key); }
    std::string HeadOrEmpty(const std::string& key) const;
    std::string ShownId() const;
    void Tell(const std::string& text, suite::MsgIcon icon = suite::MsgIcon::Information);
    suite::CallLog& Log() const;
    bool WorkflowOn();

    std::unique_ptr<suite::VoucherTemplate> m_oVoucherTemplate;
    std::unique_ptr<suite::BillComponent> m_oBillComponent;
    suite::DefaultDataSource m_oDataSource;
    std::unique_ptr<AuditHandler> m_mht;
};

void RegisterWindows(entry::WindowRegistry& registry);

}  // namespace plan
