/*
 * Ties a function right to the life of a CommandRight object: Claim takes it with TaskExec -1, and
 * the destructor gives it back with TaskExec 0 unless the keep function objects.
 */
#include "entry/command_right.h"

#include "entry/menu_map.h"
#include "entry/notify.h"
#include "entry/right_refusal.h"
#include "suite/base/error.h"
#include "suite/services/function_rights.h"
#include "suite/services/right_refusal.h"

namespace entry {

bool CommandRight::Claim() {
    session_.Require({SessionMember::Login});
    if (!session_.login->TaskExec(id_, -1)) {
        TellRightRefused(session_, id_);
        return false;
    }
    claimed_ = true;
    return true;
}

CommandRight::~CommandRight() {
    if (!claimed_) return;
    // A destructor must not let an exception out: it would end the program.
    try {
        // keep_ is tested before it is called, because calling an empty std::function throws and
        // the release would be skipped.
        if (keep_ && keep_()) return;
        ReleaseRight(session_, id_);
    } catch (...) {
        // A failed release leaves the claim to the window's unload or the end of the session.
    }
}

void RunUnderRight(const entry::Session& session, const std::string& rightId, const std::function<void()>& command) {
    CommandRight right(session, rightId);
    if (right.Claim()) command();
}

void TellRightRefused(const entry::Session& session, const std::string& rightId) {
    // Without a login there is no user to word the refusal for, so a fixed text is shown.
    if (!session.login) return Notify(session, "操作员无此功能权限!");
    Notify(session, suite::RightRefusedText(*session.login, FunctionTitle(rightId)));
}

void ReleaseRight(const entry::Session& session, const std::string& rightId) {
    if (session.login) session.login->TaskExec(rightId, 0);
}

suite::RightHeld HeldRights(Session& session) {
    session.Require({SessionMember::Login});
    return suite::RightsHeldBy(OpenSharedConnection(session), session.login->cUserId());
}

}  // namespace entry
