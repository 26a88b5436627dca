// The windows of the options and base data, registered under their keys.
#pragma once

#include "entry/module_form.h"
#include "entry/simple_window.h"

namespace basedata {

class FrmSet : public entry::SimpleWindow {
public:
    explicit FrmSet(entry::ModuleState& m) : SimpleWindow(m, "frmSet_key", "选项", {}) {}
};
class FrmQuery : public entry::SimpleWindow {
public:
    explicit FrmQuery(entry::ModuleState& m) : SimpleWindow(m, "frmQuery_key", "需求类型", {}) {}
};
class FrmInvF : public entry::SimpleWindow {
public:
    explicit FrmInvF(entry::ModuleState& m) : SimpleWindow(m, "FrmInvF_key", "材料分项指标", {}) {}
};
class Frminventorylist : public entry::SimpleWindow {
public:
    explicit Frminventorylist(entry::ModuleState& m)
        : SimpleWindow(m, "Frminventorylist_key", "分项指标存货对照", {}) {}
};
class FrmWhDepList : public entry::SimpleWindow {
public:
    explicit FrmWhDepList(entry::ModuleState& m) : SimpleWindow(m, "FrmWhDepList_key", "仓库部门对照", {}) {}
};

void RegisterWindows(entry::WindowRegistry& registry);

}  // namespace basedata
