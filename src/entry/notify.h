// Message boxes of the module, through the session's interaction service.
#pragma once

#include <exception>
#include <string>

#include "entry/module_state.h"

namespace entry {

// An OK box with the information icon; the module's notices and refusals.
void Notify(const Session& session, const std::string& text, const std::string& title = "提示");
// A failed save, delete or state change: what failed and why ("单据保存失败: <reason>"), the
// reason in the words TranslateDbError gives it.
void NotifyFailure(const ModuleState& m, const std::string& action, const std::exception& error);
// A notice followed by the reason of the failure behind it, in the words TranslateDbError gives
// it (the notice alone when there is no reason).
void NotifyWithReason(const ModuleState& m, const std::string& text, const std::string& reason);
// A Yes/No question with the question icon; true for Yes.
bool AskYesNo(const Session& session, const std::string& text, const std::string& title = "提示");

}  // namespace entry
