// The three small modal windows a generation run may show before it writes anything: the
// purchase type (FrmRDtype), the executing purchase department with its salesman (FrmExeDep) and
// the purchase business type (FrmObject). Each carries the choice back in module-wide values;
// both of its buttons unload it, so every showing loads it anew.
#pragma once

#include <memory>
#include <string>

#include "entry/module_state.h"
#include "suite/controls/forms.h"
#include "suite/controls/ref_edit.h"

namespace balance {

// Leaves purchase.typeOk -1 and, when a type was confirmed, its code in purchase.typeCode; purchase.typeOk 0
// when the window closed with an empty box.
void ShowPurchaseTypePicker(entry::ModuleState& m);
// Empties purchase.exeDepCode and purchase.exePerson, and fills both on confirmation.
void ShowExecutingDepartmentPicker(entry::ModuleState& m);
// Sets purchase.busType to "普通采购", and to the chosen business type on confirmation.
void ShowBusinessTypePicker(entry::ModuleState& m);

// The pattern of the three: reference boxes, "确认(&Y)" and "取消(&C)" (also Esc).
// A person's actions: "ref BOX" (the reference button), "type BOX TEXT", "ok", "cancel", "close".
class PickerWindow : public suite::Form {
public:
    explicit PickerWindow(entry::ModuleState& m) : m_(m) {}
    std::string Draw() const override;
    void Act(const suite::FormAction& action) override;

    virtual void Command1_Click() = 0;  // 确认
    void Command2_Click() { Unload(); }  // 取消
    void Form_KeyDown(int KeyCode, int Shift);

protected:
    // Prepares a box: the refused characters, the two settings, the site of the session.
    void PrepareBox(suite::RefEdit& box);
    // A list-mode text of the query's first column: every entry also its own code, the first empty.
    std::string EntryList(const std::string& sql);
    virtual suite::RefEdit* Box(const std::string& name) = 0;
    virtual std::string BoxLines() const = 0;
    entry::ModuleState& m_;
};

class FrmRDtype : public PickerWindow {
public:
    using PickerWindow::PickerWindow;
    std::string Caption() const override { return "采购类型"; }
    void Command1_Click() override;
    suite::RefEdit RefPU;

protected:
    void Form_Load() override;
    void Form_Unload() override;
    suite::RefEdit* Box(const std::string& name) override { return name == "RefPU" ? &RefPU : nullptr; }
    std::string BoxLines() const override;
};

class FrmExeDep : public PickerWindow {
public:
    using PickerWindow::PickerWindow;
    std::string Caption() const override { return "采购执行部门"; }
    void Command1_Click() override;
    suite::RefEdit RefPU;   // department
    suite::RefEdit RefPer;  // salesman

protected:
    void Form_Load() override;
    suite::RefEdit* Box(const std::string& name) override;
    std::string BoxLines() const override;
};

class FrmObject : public PickerWindow {
public:
    using PickerWindow::PickerWindow;
    std::string Caption() const override { return "业务类型"; }
    void Command1_Click() override;
    suite::RefEdit RefPU;

protected:
    void Form_Load() override;
    suite::RefEdit* Box(const std::string& name) override { return name == "RefPU" ? &RefPU : nullptr; }
    std::string BoxLines() const override;
};

}  // namespace balance
