// The requirement summary and balance window, registered under its key.
#pragma once

#include "entry/module_form.h"
#include "entry/simple_window.h"

namespace balance {

class FrmMatter : public entry::FilteredWindow {
public:
    explicit FrmMatter(entry::ModuleState& m)
        : FilteredWindow(m, "frmmatter_key", "需求均衡", entry::RightRange("ST0935", 0, 3)) {}
};

void RegisterWindows(entry::WindowRegistry& registry);

}  // namespace balance
