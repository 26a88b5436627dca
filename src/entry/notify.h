// Message boxes of the module, through the session's interaction service.
#pragma once

#include <string>

#include "entry/module_state.h"

namespace entry {

// An OK box with the information icon; the module's notices and refusals.
void Notify(ModuleState& m, const std::string& text, const std::string& title = "提示");
// A Yes/No question with the question icon; true for Yes.
bool AskYesNo(ModuleState& m, const std::string& text, const std::string& title = "提示");

}  // namespace entry
