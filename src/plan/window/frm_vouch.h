// The plan voucher window "Tavrel单" (card "7201"): one plan in the voucher control and the
// toolbar through which every command of the plan runs, from the portal toolbar, the hot keys and
// the window's own procedures alike. A new window for every menu call.
//
// Every command goes through HXToolbar1_OnCommand. A command that claims a function right gives
// it back on every way out of the command, except "add", "Copyvouch" and "edit", whose rights stay
// claimed while the voucher is being edited and go with "save", "back" or the unload.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "entry/voucher_window.h"
#include "plan/rules/plan_entry_rules.h"
#include "plan/store/plan_voucher.h"
#include "plan/window/plan_toolbar.h"
#include "suite/console/interaction.h"

namespace plan {

class FrmVouch : public entry::VoucherWindow, public PlanWindowHooks {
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
    void m_mht_ReceiveMessage(const std::string& sender, const std::string& sMessage);
    // Every action of a person first brings the workflow's buttons up to the flow's release.
    void Act(const suite::FormAction& action) override;

    // ---- what a person does (console, tests) ----
    // Chooses an entry of the template list.
    void ChooseTemplate(int index) { cboTemp.SetListIndex(index); }
    // Shows the lines' context menu with these entries and runs the entry chosen (the entry
    // rules decide which entries are enabled).
    void PopupMenuRight(const std::vector<suite::MenuEntry>& entries);

    // ---- controls ----
    PlanVoucher voucher;                  // the shown plan and its storage
    suite::VoucherControl& ctlVoucher1;   // the voucher control, owned by `voucher`
    PlanEntryRules rules;                 // what the voucher does while items and cells are edited

protected:
    void Form_Load() override;

private:
    class AuditHandler;

    // ---- what the voucher-window base asks ----
    bool MenuItemCommand(const std::string& cMenuId) override;
    void AddOwnCommands(std::map<std::string, Command>& commands) override;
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
    // The approved quantity is typed only while approving.
    void CloseApprovedQuantity();
    void cboTemp_Click() override;
    std::optional<std::string> HotKeyCommandOf(int KeyCode, int Shift, std::string* meant) const override;
    void ForgetVoucher() override;
    std::string LoadConnectionText() const override { return voucher.m_strConn; }
    std::string StateText() const override;
    bool ActOwn(const suite::FormAction& action) override;

    // set-up and templates
    bool LoadCardList();
    void RegisterAuditHandler();
    void UnregisterAuditHandler();
    void EmptyPlanIntoControl();
    void KeepApprovedQuantityReadOnly();

    // buttons
    ShownPlan ShownPlanItems() const;
    void SetCopyItem();
    void FollowFlowRelease();

    // closing, lines' context menu, demand dates
    void menu_editdate_Click();

    // unverify guards
    bool HasBalancePlanRows();
    // The shown plan as stored lies within the user's departments; when not the user is told.
    bool ShownPlanPermitted();
    bool HasMaterialRequisitions();

    // commands
    // intake and linked documents
    void ImportFromSpreadsheet();
    void FillBodyFromExcel(const class FrmExportExcel& import);
    void WorkPlanCommand();
    void FillFromWorkPlan();
    void LinkQuery(const std::string& key);
    void CopyVoucher();
    void ApproveVoucher();
    void CloseCommand();
    void OpenCommand();
    void SubmitCommand();
    void CancelCommand();
    void SeekCheck();
    bool TakeNewCode();

    // small helpers
    std::string ShownId() const;
    bool WorkflowOn();

    std::unique_ptr<AuditHandler> m_mht;
    bool flowOnShown_ = false;  // whether the flow was released when the buttons were last set
};

void RegisterWindows(entry::WindowRegistry& registry);

}  // namespace plan
