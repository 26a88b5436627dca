#include "entry/command_right.h"

#include "entry/notify.h"
#include "suite/base/error.h"

namespace entry {

bool CommandRight::Claim() {
    m_.session.Require({SessionMember::Login});
    if (!m_.session.login->TaskExec(id_, -1)) {
        entry::Notify(m_, "操作员无此功能权限!");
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

void ReleaseRight(const entry::ModuleState& m, const std::string& rightId) {
    if (m.session.login) m.session.login->TaskExec(rightId, 0);
}

}  // namespace entry
