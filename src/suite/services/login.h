// The suite's login object of a session: session values, the department-rights switch for the
// suite's dialogs, function tasks (rights through which work stations exclude one another) and
// the installation folder.
#pragma once

#include <string>

namespace suite {

class Login {
public:
    virtual ~Login() = default;

    virtual std::string HxDbName() const = 0;  // connection text of the account database
    virtual std::string cUserId() const = 0;
    virtual std::string cUserName() const = 0;
    virtual std::string curdate() const = 0;  // business date "YYYY-MM-DD"
    virtual std::string cAcc_Id() const = 0;
    virtual std::string cIYear() const = 0;
    virtual std::string cAccName() const = 0;
    virtual std::string cSub_Id() const = 0;
    virtual std::string LanguageRegion() const = 0;
    virtual std::string TaskID() const = 0;
    virtual std::string userToken() const = 0;
    virtual std::string ShareString() const = 0;  // holder of the last refused claim

    virtual void SetAuthString(const std::string& text) = 0;
    virtual std::string AuthString() const = 0;

    // mode -1 (or 3) claims the right, true when granted; mode 0 releases it.
    virtual bool TaskExec(const std::string& rightId, int mode, const std::string& year = {}) = 0;
    virtual std::string GetIstallPath() const = 0;
    virtual void ClearError() {}

    // Workflow log-in built from a login context token.
    virtual bool ConstructFromToken(const std::string& token) = 0;
    virtual void SetTaskID(const std::string& id) = 0;
    virtual bool SubSystemLogin(const std::string& subSystemId) = 0;
};

}  // namespace suite
