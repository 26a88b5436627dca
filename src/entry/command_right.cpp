#include "entry/command_right.h"

#include "entry/menu_map.h"
#include "entry/notify.h"
#include "entry/right_refusal.h"
#include "suite/base/error.h"
#include "suite/services/right_refusal.h"

namespace entry {

bool CommandRight::Claim() {
    m_.session.Require({SessionMember::Login});
    if (!m_.session.login->TaskExec(id_, -1)) {
        TellRightRefused(m_, id_);
        return false;
    }
    claimed_ = true;
    return true;
}

CommandRight::~CommandRight() {
    if (!claimed_) return;
    try {
        if (keep_ && keep_()) return;
        ReleaseRight(m_, id_);
    } catch (...) {
        // A failed release leaves the claim to the window's unload or the end of the session.
    }
}

void RunUnderRight(const entry::ModuleState& m, const std::string& rightId, const std::function<void()>& command) {
    CommandRight right(m, rightId);
    if (right.Claim()) command();
}

void TellRightRefused(const entry::ModuleState& m, const std::string& rightId) {
    if (!m.session.login) return Notify(m, "操作员无此功能权限!");
    Notify(m, suite::RightRefusedText(*m.session.login, FunctionTitle(rightId)));
}

void ReleaseRight(const entry::ModuleState& m, const std::string& rightId) {
    if (m.session.login) m.session.login->TaskExec(rightId, 0);
}

}  // namespace entry
