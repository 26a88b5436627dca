// The plan voucher window: a new window for every menu call.
#pragma once

#include "entry/module_form.h"
#include "entry/simple_window.h"

namespace plan {

class FrmVouch : public entry::VoucherForm {
public:
    explicit FrmVouch(entry::ModuleState& m) : VoucherForm(m) {}
    std::string Key() const override { return "frmvouch_key"; }
    std::string Caption() const override { return "Tavrel单"; }
    void SetVoucherData() override {}
    void SetTB(const std::string&) override {}
    void CheckSC() override {}

protected:
    void Form_Unload() override {
        m_.gOpenMode.clear();
        ReleaseRights(entry::RightRange("ST0933", 0, 3));
    }
};

void RegisterWindows(entry::WindowRegistry& registry);

}  // namespace plan
