// The three small modal windows a generation run may show before it writes anything: the
// purchase type (FrmRDtype), the executing purchase department with its salesman (FrmExeDep) and
// the purchase business type (FrmObject). Each carries the choice back in module-wide values;
// both of its buttons unload it, so every showing loads it anew.
#pragma once

#include <memory>
#include <string>
#include <vector>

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
// A person's actions: "ref BOX" (the reference button), "type BOX TEXT", "ok", "cancel", "close";
// BOX is the box's key in any letter case or its caption.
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
    // The boxes in the order drawn, each with its caption and key.
    struct NamedBox {
        const char* caption;
        const char* key;
        suite::RefEdit* box;
    };
    virtual std::vector<NamedBox> Boxes() = 0;
    suite::RefEdit* Box(const std::string& name);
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
    std::vector<NamedBox> Boxes() override { return {{"采购类型", "RefPU", &RefPU}}; }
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
    std::vector<NamedBox> Boxes() override {
        return {{"采购执行部门", "RefPU", &RefPU}, {"采购执行业务员", "RefPer", &RefPer}};
    }
};

class FrmObject : public PickerWindow {
public:
    using PickerWindow::PickerWindow;
    std::string Caption() const override { return "业务类型"; }
    void Command1_Click() override;
    suite::RefEdit RefPU;

protected:
    void Form_Load() override;
    std::vector<NamedBox> Boxes() override { return {{"业务类型", "RefPU", &RefPU}}; }
};

}  // namespace balance
