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

// The members are declared in groups, each under the file that defines it.
class FrmVouch : public entry::VoucherWindow, public PlanWindowHooks {
    // ---- life with the portal and the audit handler — frm_vouch.cpp ----
public:
    explicit FrmVouch(entry::ModuleState& m);
    ~FrmVouch() override;
    std::string Key() const override { return kPlanWindowKey; }
    std::string Caption() const override { return "Tavrel单"; }
    void SetVoucherData() override;
    void RunCommand(const std::string& key) override;
    void m_mht_ReceiveMessage(const std::string& sender, const std::string& sMessage);

    // ---- controls ----
    PlanVoucher voucher;                  // the shown plan and its storage
    suite::VoucherControl& ctlVoucher1;   // the voucher control, owned by `voucher`
    PlanEntryRules rules;                 // what the voucher does while items and cells are edited

private:
    class AuditHandler;
    void RegisterAuditHandler();
    void UnregisterAuditHandler();
    std::string ShownId() const;
    bool WorkflowOn();
    void ReloadVoucher() override { voucher.ReloadVoucher(); }
    std::string LoadConnectionText() const override { return voucher.m_strConn; }

    // ---- set-up, cards and templates — frm_vouch_setup.cpp ----
public:
    // Chooses an entry of the template list.
    void ChooseTemplate(int index) { cboTemp.SetListIndex(index); }

protected:
    void Form_Load() override;

private:
    bool LoadCardList();
    void LoadTemplate() override;
    void cboTemp_Click() override;
    void EmptyPlanIntoControl();
    void KeepUntypedCellsReadOnly();
    void SetCopyItem();

    // ---- button states — frm_vouch_buttons.cpp ----
public:
    void SetTB(const std::string& ZT) override;
    void CheckSC() override;
    // Every action of a person first brings the workflow's buttons up to the flow's release.
    void Act(const suite::FormAction& action) override;

private:
    ShownPlan ShownPlanItems() const;
    bool FlowForbidsEdit() const;
    void FollowFlowRelease();

    // ---- the command table — frm_vouch_commands.cpp ----
    bool MenuItemCommand(const std::string& cMenuId) override;
    void AddOwnCommands(std::map<std::string, Command>& commands) override;
    void Refresh() override;

    // ---- add, copy, edit, 批复, save, back — frm_vouch_edit.cpp ----
    bool TakeNewCode();
    void AddVoucher() override;
    void CopyVoucher();
    void EditVoucher() override;
    void ApproveVoucher();
    void SaveVoucher() override;
    void BackVoucher() override;
    // The approved quantity is typed only while approving; the unit costs are never typed.
    void CloseUntypedCells();

    // ---- verify, unverify, close, open, delete, the flow — frm_vouch_state.cpp ----
    void CheckCommand() override;
    void UncheckCommand() override;
    void CloseCommand();
    void OpenCommand();
    void DeleteCommand() override;
    void SubmitCommand();
    void CancelCommand();
    void SeekCheck();

    // ---- what the shown plan may do — frm_vouch_guards.cpp ----
    // The shown plan as stored lies within the user's departments; when not the user is told.
    bool ShownPlanPermitted();
    bool HasBalancePlanRows();
    bool HasMaterialRequisitions();

    // ---- stepping and locate — frm_vouch_browse.cpp ----
    void Browse(const std::string& key) override;
    void LocateVoucher() override;

    // ---- hot keys, the lines' menu, the batch demand date — frm_vouch_keys.cpp ----
public:
    // Shows the lines' context menu with these entries and runs the entry chosen (the entry
    // rules decide which entries are enabled).
    void PopupMenuRight(const std::vector<suite::MenuEntry>& entries);

private:
    std::optional<std::string> HotKeyCommandOf(int KeyCode, int Shift, std::string* meant) const override;
    void ForgetVoucher() override;
    void menu_editdate_Click();

    // ---- linked documents — frm_vouch_links.cpp ----
    void LinkQuery(const std::string& key);

    // ---- the spreadsheet import — frm_vouch_import.cpp ----
    void ImportFromSpreadsheet();
    // False when a marked row's item may not stand in the plan: the person was told, the lines stay.
    bool FillBodyFromExcel(const class FrmExportExcel& import);

    // ---- the work-plan reference — frm_vouch_workplan.cpp ----
    void WorkPlanCommand();
    void FillFromWorkPlan();
    suite::Decimal WorkPlanQuantity(int line);
    bool WorkPlanQuantityKept(int line);

    // ---- the console's state text and own actions — frm_vouch_console.cpp ----
    std::string StateText() const override;
    bool ActOwn(const suite::FormAction& action) override;

    std::unique_ptr<AuditHandler> m_mht;
    bool flowOnShown_ = false;  // whether the flow was released when the buttons were last set
};

void RegisterWindows(entry::WindowRegistry& registry);

}  // namespace plan
