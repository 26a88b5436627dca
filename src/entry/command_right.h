// The function right of one command: claimed when the command starts and given back on every
// way out of it (success, refusal, error, a "No"), unless the command leaves a voucher being
// edited and says the right goes with the edit.
#pragma once

#include <functional>
#include <string>

#include "entry/session.h"
#include "suite/base/way_out.h"

namespace entry {

class CommandRight {
public:
    CommandRight(const entry::Session& session, std::string rightId) : session_(session), id_(std::move(rightId)) {}
    ~CommandRight();
    CommandRight(const CommandRight&) = delete;
    CommandRight& operator=(const CommandRight&) = delete;

    // Claims the right; a refusal shows "操作员无此功能权限!" and answers false.
    bool Claim();
    // At the end of the command the right stays claimed while `keep` answers true.
    void KeepWhile(std::function<bool()> keep) { keep_ = std::move(keep); }

private:
    const entry::Session& session_;
    std::string id_;
    bool claimed_ = false;
    std::function<bool()> keep_;
};

// Runs a command under its right, given back when the command ends; a refusal runs nothing.
void RunUnderRight(const entry::Session& session, const std::string& rightId, const std::function<void()>& command);

// Gives a right back (a release by a station that does not hold it changes nothing).
void ReleaseRight(const entry::Session& session, const std::string& rightId);

// The user's function rights as a refusal's way out asks them, read on the shared connection;
// rights that cannot be read count as not held.
suite::RightHeld HeldRights(Session& session);

}  // namespace entry
