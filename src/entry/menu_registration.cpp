#include "entry/menu_registration.h"

namespace entry {

void RegisterMakeVouchMenu(ModuleState&) {}

}  // namespace entry
