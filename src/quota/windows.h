// The windows of the department expense quotas, registered under their keys.
#pragma once

#include "entry/module_form.h"
#include "entry/simple_window.h"

namespace quota {

// The expense quota voucher: a new window for every menu call.
class FrmInfor : public entry::VoucherForm {
public:
    explicit FrmInfor(entry::ModuleState& m) : VoucherForm(m) {}
    std::string Key() const override { return "FrmInfor_key"; }
    std::string Caption() const override { return "部门费用定额"; }
    void SetVoucherData() override {}
    void SetTB(const std::string&) override {}
    void CheckSC() override {}

protected:
    void Form_Unload() override {
        m_.gOpenMode.clear();
        ReleaseRights(entry::RightRange("ST0909", 0, 3));
    }
};

class FrmInforList : public entry::FilteredWindow {
public:
    explicit FrmInforList(entry::ModuleState& m)
        : FilteredWindow(m, "FrmInforList_key", "部门费用定额列表", {"ST0910"}) {}
};

class FrmDepSign : public entry::SimpleWindow {
public:
    explicit FrmDepSign(entry::ModuleState& m) : SimpleWindow(m, "FrmDepSign_key", "费用部门指定", {}) {}
};

void RegisterWindows(entry::WindowRegistry& registry);

}  // namespace quota
