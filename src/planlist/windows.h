// The plan list and plan tracking windows, registered under their keys.
#pragma once

#include "entry/module_form.h"
#include "entry/simple_window.h"

namespace planlist {

class FrmVouchList : public entry::FilteredWindow {
public:
    explicit FrmVouchList(entry::ModuleState& m)
        : FilteredWindow(m, "frmvouchlist_key", "Tavrel单列表", entry::RightRange("ST0934", 0, 3)) {}
};

// Plan tracking keeps the filter's condition in stWhere.
class FrmTrack : public entry::SimpleWindow {
public:
    explicit FrmTrack(entry::ModuleState& m) : SimpleWindow(m, "FrmTrack_key", "计划跟踪", {"ST093601"}) {}
    void SetFilterWhere(const std::string& where) override { stWhere = where; }
    std::string stWhere;
};

void RegisterWindows(entry::WindowRegistry& registry);

}  // namespace planlist
