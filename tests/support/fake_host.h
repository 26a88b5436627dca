// Host objects with values a test sets directly: a login object and a business object.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "suite/host/portal.h"

namespace testsupport {

// A login whose answers come from plain public members. A test assigns them directly, and the next
// call of the matching getter returns the new value.
class FakeLogin : public suite::Login {
public:
    // The defaults describe a usable session, so a test sets only what it is about. dbName and
    // authString start empty.
    std::string dbName, userId = "demo", userName = "演示用户", date = "2026-12-14", accId = "001",
                year = "2026", subId = "WT", region = "zh-cn", authString;
    int getCalls = 0;

    std::string HxDbName() const override { return dbName; }
    std::string cUserId() const override { return userId; }
    std::string cUserName() const override { return userName; }
    std::string curdate() const override { return date; }
    std::string cAcc_Id() const override { return accId; }
    std::string cIYear() const override { return year; }
    std::string cAccName() const override { return "演示账套"; }
    std::string cSub_Id() const override { return subId; }
    std::string LanguageRegion() const override { return region; }
    std::string TaskID() const override { return {}; }
    std::string userToken() const override { return {}; }
    std::string ShareString() const override { return {}; }
    // The text is kept as given, so a test can read in authString what the code under test passed,
    // or set it beforehand for AuthString to return.
    void SetAuthString(const std::string& text) override { authString = text; }
    std::string AuthString() const override { return authString; }
    // Permission and login requests succeed whatever the arguments; a test of a refusal needs a
    // subclass that overrides them.
    bool TaskExec(const std::string&, int, const std::string&) override { return true; }
    std::string GetIstallPath() const override { return {}; }
    bool ConstructFromToken(const std::string&) override { return true; }
    void SetTaskID(const std::string&) override {}
    bool SubSystemLogin(const std::string&) override { return true; }
};

// A business object that hands out one login and does nothing visible: showing or closing forms,
// commands and message handlers have no effect.
class FakeBusiness : public suite::Business {
public:
    // Shared with the callers of GetVBclsLogin, so a value a test changes here later is seen by
    // code that already holds the login.
    std::shared_ptr<FakeLogin> login = std::make_shared<FakeLogin>();
    int loginCalls = 0;
    std::shared_ptr<suite::Login> GetVBclsLogin() override {
        // Counted on each request, so a test can tell whether the login was fetched again or kept.
        ++loginCalls;
        return login;
    }
    std::shared_ptr<suite::FormEnv> CreateFormEnv(const std::string& key, suite::Form& form) override {
        // The environment holds the form's address and does not own it, so the form must outlive
        // its use there.
        return std::make_shared<suite::FormEnv>(suite::FormEnv{key, &form});
    }
    void ShowForm(suite::Form&, const std::string&, const std::string&, bool, bool,
                  std::shared_ptr<suite::FormEnv>) override {}
    void CloseForm(const std::string&, suite::Form&) override {}
    void RunCommand(std::string&) override {}
    std::string CreatePortalToolbarTag(const std::string& action, const std::string& set,
                                       const std::string&) override {
        // Set "main" and action "save" give "main|save", a tag a test can predict; the third
        // argument plays no part.
        return set + "|" + action;
    }
    void RegisterMessageHandler(suite::PortalMessageHandler&) override {}
    void UnregisterMessageHandler(suite::PortalMessageHandler&) override {}
    suite::ToolbarSubject* GetToolbarSubjectEx(const std::string&) override { return nullptr; }
};

}  // namespace testsupport
