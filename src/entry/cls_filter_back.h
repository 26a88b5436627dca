// The module's callbacks of the general filter. They set up the balance filter's department and
// warehouse items and the work-plan filter's items, check the balance filter's warehouse choice,
// and leave the chosen warehouses and the inventory condition in the module state (warehousePick,
// madeByReference.inventoryWhere) for the window that opens after the filter. The object keeps
// nothing of its own.
#pragma once

#include "entry/module_state.h"
#include "suite/services/general_filter.h"

namespace entry {

class ClsFilterBack : public suite::FilterCallback {
public:
    explicit ClsFilterBack(ModuleState& m) : m_(m) {}

    void CallBack_FilterInit(suite::Filter& flt) override;
    void CallBack_ValueChange(const std::string& sKey, suite::Filter& flt) override;
    void CallBack_FilterClick(suite::Filter& flt, bool& Cancel) override;

private:
    ModuleState& m_;
};

}  // namespace entry
