/*
 * Shows the module's notices and questions through the session's ui. NotifyFailure and
 * NotifyWithReason build their text, pass the reason through TranslateDbError, and end in Notify.
 * Without a ui a notice is dropped.
 */
#include "entry/notify.h"

#include "entry/record_checks.h"
#include "suite/console/interaction.h"

namespace entry {

void Notify(const Session& session, const std::string& text, const std::string& title) {
    if (session.ui) session.ui->MessageBox(text, title, suite::MsgIcon::Information, suite::MsgButtons::Ok);
}

void NotifyFailure(const ModuleState& m, const std::string& action, const std::exception& error) {
    Notify(m.session, action + "失败: " + TranslateDbError(m.errorTexts, error.what()));
}

void NotifyWithReason(const ModuleState& m, const std::string& text, const std::string& reason) {
    Notify(m.session, reason.empty() ? text : text + "\r\n" + TranslateDbError(m.errorTexts, reason));
}

// Without a ui the answer is No, so false does not prove that somebody was asked.
bool AskYesNo(const Session& session, const std::string& text, const std::string& title) {
    return session.ui &&
           session.ui->MessageBox(text, title, suite::MsgIcon::Question, suite::MsgButtons::YesNo) == suite::MsgAnswer::Yes;
}

}  // namespace entry
