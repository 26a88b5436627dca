// The reference window for issuing, registered under its key.
#pragma once

#include "entry/module_form.h"
#include "entry/simple_window.h"

namespace issue {

// Takes the filter's condition from gFilterWhere when it loads; claims no right.
class FrmMakeVouch : public entry::SimpleWindow {
public:
    explicit FrmMakeVouch(entry::ModuleState& m) : SimpleWindow(m, "frmmakevouch_key", "Tavrel单参照", {}) {}
};

void RegisterWindows(entry::WindowRegistry& registry);

}  // namespace issue
