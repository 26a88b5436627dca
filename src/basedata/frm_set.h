// The options dialog "Tavrel选项" (menu "KY12", right "ST0901"): shows and saves the module's 21
// option rows of sub-system "ST", keeps the spreadsheet-import settings on a second tab that F9
// shows, registers the module in the stock module for the chosen downstream document, and on
// Ctrl+R has the database rebuild the plan lines' requested and issued quantities. A new dialog
// for every menu call, run modally.
//
// The options, the custom button and the import settings are written in one transaction on the
// shared connection; the voucher-menu file follows once that transaction has committed. While
// the balance runs at any station of the account and year, the options themselves are shown
// but cannot be changed.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "db/option_registry.h"
#include "entry/module_form.h"
#include "suite/controls/flex_grid.h"
#include "suite/controls/form_controls.h"
#include "suite/controls/ref_edit.h"

namespace basedata {

// Where the members are defined, by group (the files beside this header):
//   frm_set.cpp         — Form_Load and Form_Unload, reading the options, the interlocks of the controls
//   frm_set_save.cpp    — OK, cancel, help, writing the options, Ctrl+R
//   frm_set_import.cpp  — the import settings tab
//   frm_set_console.cpp — the console's drawing and actions
class FrmSet : public entry::ModuleForm {
    // A check box for each flag option the registry places in the dialog, by control name: an
    // option added there is shown, loaded, saved and reached from the console without code here.
    std::map<std::string, suite::CheckBox> checks_;

public:
    explicit FrmSet(entry::ModuleState& m);

    std::string Key() const override { return "frmSet_key"; }
    std::string Caption() const override { return "Tavrel选项"; }

    void ComOK_Click();
    void ComCancel_Click();
    void ComHelp_Click();
    void Form_KeyDown(int KeyCode, int Shift);

    // ---- tab 0 "Tavrel控制" ----
    suite::TabControl SSTab1;
    bool Frame1Enabled = true;  // false: no option can be changed
    // 0 "单据保存", 1 "单据审核" (quota control point); 2 "材料出库单", 3 "领料申请单" (downstream document)
    std::array<suite::OptionButton, 4> Opt;
    // The check boxes the interlocks and captions name, and those a reader of the dialog names.
    suite::CheckBox &ChkSafe, &ChkTotal, &ChkAgree, &ChkRdtype, &ChkAutoPf, &ChkMakeVouchContorl, &ChkCost, &chkLimtid,
        &chkWH, &chkCurr;
    suite::TextBox TxtQuantity;
    suite::RefEdit RefPU, RefPuDep, RefMakeDate;

    // ---- tab 1 "EXCEL计划导入设置" ----
    suite::TextBox Text1;                      // start row
    suite::TextBox Text2;                      // start column
    suite::CheckBox chk;                       // serial number of fixed length
    suite::TextBox txtLen;                     // serial length
    suite::FlexGrid VSG1;                      // one row per imported column
    suite::CheckBox Check6, ChkDouble, ChkSt;  // shown only, never read or written

    // The import tab: its load, the grid's lists and its save inside the options' transaction
    // (false when the settings were refused or could not be written; `err` then tells why, empty
    // when the person was told already).
    void LoadImportSettings();
    void FillImportFieldLists();
    bool SaveImportSettings(std::string& err);

    std::string Draw() const override;
    void Act(const suite::FormAction& action) override;
    std::vector<suite::TypeableItem> TypeableItems() const override;

protected:
    void Form_Load() override;
    void Form_Unload() override;

private:
    // The check box of a control name; nullptr for another control.
    suite::CheckBox* OptionCheck(const std::string& name);
    // What the dialog writes for an option: its control's value.
    std::string ControlText(const db::OptionSpec& option);

    void WireInterlocks();
    void ShowDownstreamCaptions(bool outbound);
    void ReadPurchaseType();
    void TestRunningBalance();
    std::string OutboundText() const;
    // What the dialog writes for an option shown as a pair of option buttons.
    std::string PairText(const db::ButtonPair& pair) const;
    std::vector<std::string> WriteOptions();
    void RebuildQuantities();
    void ImportGridChanged();
    void Tell(const std::string& text);
    bool ActOnImportTab(const suite::FormAction& action);
    bool ActOnOption(const std::string& key, const std::string& value);
    // The control a person names by its name (any letter case), its option's id or caption.
    std::string ControlNamed(const std::string& name);
    void ChooseOption(const db::OptionSpec& option, const std::string& value);
};

}  // namespace basedata
