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
#include "suite/controls/item_names.h"
#include "suite/controls/ref_edit.h"

namespace basedata {

// Where the members are defined, by group (the files beside this header):
//   frm_set.cpp         — Form_Load and Form_Unload, reading the options, the interlocks of the controls
//   frm_set_save.cpp    — OK, cancel, help, writing the options, Ctrl+R
//   frm_set_import.cpp  — the import settings tab
//   frm_set_import_fields.cpp — the fields its columns take, what its save changes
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
    // The grid's columns that the tab names: the field, the check field, the inventory item.
    enum ImportColumn { kField = 2, kCheckField = 5, kInventoryItem = 7, kColumns = 9 };

    // The import tab: its load, the grid's lists and its save inside the options' transaction
    // (false when the settings were refused or could not be written; `err` then tells why, empty
    // when the person was told already).
    void LoadImportSettings();
    void FillImportFieldLists();
    bool SaveImportSettings(std::string& err);
    // The fields a column may take (the grid's list: key and caption), in the list's order.
    std::vector<suite::ItemName> ImportFields() const;
    // What the save of the tab as shown changes in the stored settings, one phrase each
    // ("开始行号 2", "导入的列 存货分类, 存货编码"); none when it changes nothing.
    std::vector<std::string> ImportSettingsChanges();

    std::string Draw() const override;
    void Act(const suite::FormAction& action) override;
    std::vector<suite::TypeableItem> TypeableItems() const override;
    // `keys` lists the import columns' fields below the items while the import tab is shown.
    std::string ModalItems() const override;
    // The import tab has a help text of its own.
    std::string HelpKind() const override;

protected:
    void Form_Load() override;
    void Form_Unload() override;

private:
    // The check box of a control name; nullptr for another control.
    suite::CheckBox* OptionCheck(const std::string& name);
    // What the dialog writes for an option: its control's value.
    std::string ControlText(const db::OptionSpec& option);

    void WireInterlocks();
    // Why the interlocks keep a box the person ticks as it was: the option it needs ticked, or
    // the one that excludes it; empty when none does.
    std::string InterlockWhy(const std::string& control) const;
    void ShowDownstreamCaptions(bool outbound);
    void ReadPurchaseType();
    void TestRunningBalance();
    std::string OutboundText() const;
    // What the dialog writes for an option shown as a pair of option buttons.
    std::string PairText(const db::ButtonPair& pair) const;
    std::vector<std::string> WriteOptions();
    void RebuildQuantities();
    void ImportGridChanged();
    // Why the import grid's cell (row, column) cannot take the value (a field's key, or 是/否 as
    // 1/0), naming the rule that holds it; empty when it can. What the grid shows is then what
    // the save stores.
    std::string ImportCellRefusal(int row, int col, const std::string& value) const;
    std::string ImportFieldsTable() const;
    // The key of a field named by its key or caption; refuses one that no column may take.
    std::string ImportFieldNamed(const std::string& name) const;
    bool ImportTabShown() const { return SSTab1.TabVisible(1) && SSTab1.Tab() == 1; }
    void Tell(const std::string& text);
    bool ActOnImportTab(const suite::FormAction& action);
    bool ActOnOption(const std::string& key, const std::string& value);
    // The control a person names by its name (any letter case), its option's id or caption.
    std::string ControlNamed(const std::string& name);
    void ChooseOption(const db::OptionSpec& option, const std::string& value);
};

}  // namespace basedata
