// The login object of one session (a console host or one simulated work station of a test).
//
// A claim is granted only for a function the user may run (function_rights.h): an administrator
// every function, another user those granted to him or his roles; rights that cannot be read
// grant nothing.
//
// Function tasks live in hxsystem.ky_Task_Common, shared by every station: a claim inserts a row
// for (account, year, right) naming this session, its station, host and process; a re-claim by
// the same session succeeds without a second row; another session's claim is refused and
// ShareString names the holding station. Only the holder's release removes the row, and one
// release frees the right whichever window of the session claimed it (claims are not counted).
// Claims are written on a connection of the login's own in autocommit, so they are visible at
// once and never ride on a caller's transaction. A session removes its rows when it ends. Rows
// of sessions that are gone (their process no longer runs on this host, or their lease ran out)
// are cleared when a session starts and before a claim is refused; a live session's rows are
// never removed by another. Every claim and release renews the session's lease.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "suite/db/database.h"
#include "suite/services/install_location.h"
#include "suite/services/login.h"
#include "suite/base/session.h"

namespace suite {

// What a login-context token stands for.
struct TokenLogin {
    std::string userId;
    std::string userName;
    std::string businessDate;
};
using TokenResolver = std::function<std::optional<TokenLogin>(const std::string& token)>;

class LocalLogin : public Login {
public:
    // Opens the login's own connection from the session's connection text (when it names one)
    // and clears the station's leftovers. `sessionKey` empty: a new GUID.
    LocalLogin(const SessionConfig& session, CallLog& log, std::string sessionKey = {});
    ~LocalLogin() override;
    LocalLogin(const LocalLogin&) = delete;
    LocalLogin& operator=(const LocalLogin&) = delete;

    // Removes this session's claims and closes the connection; later claims are refused.
    void End();
    // Whether the session's user is registered; otherwise `why` says why he may not log in.
    bool UserKnown(std::string& why);
    const std::string& SessionKey() const { return sessionKey_; }

    std::string HxDbName() const override { return session_.connectionText; }
    std::string cUserId() const override { return session_.userId; }
    std::string cUserName() const override { return session_.userName; }
    std::string curdate() const override { return session_.businessDate; }
    std::string cAcc_Id() const override { return session_.accountId; }
    std::string cIYear() const override { return session_.year; }
    std::string cAccName() const override { return session_.accountName; }
    std::string cSub_Id() const override { return session_.subSystemId; }
    std::string LanguageRegion() const override { return session_.languageRegion; }
    std::string TaskID() const override { return taskId_; }
    std::string userToken() const override { return userToken_; }
    std::string ShareString() const override { return shareString_; }
    // Who holds the right of the last refused claim, as a person is told ("站点 2 (主机 h, 进程
    // 42) 的用户 clerk (李娜)"); empty when the claim was refused for want of the right.
    std::string ShareHolderText() const { return shareHolder_; }

    void SetAuthString(const std::string& text) override;
    std::string AuthString() const override { return authString_; }

    bool TaskExec(const std::string& rightId, int mode, const std::string& year = {}) override;
    std::string GetIstallPath() const override;
    void ClearError() override {
        shareString_.clear();
        shareHolder_.clear();
    }

    bool ConstructFromToken(const std::string& token) override;
    void SetTaskID(const std::string& id) override { taskId_ = id; }
    bool SubSystemLogin(const std::string& subSystemId) override;

    void SetUserToken(const std::string& token) { userToken_ = token; }
    void SetTokenResolver(TokenResolver resolver) { resolveToken_ = std::move(resolver); }

private:
    bool Claim(const std::string& rightId, const std::string& year);
    // Removes the rows of sessions that are gone; the number of sessions cleared.
    long long ClearGoneSessions();
    void Release(const std::string& rightId, const std::string& year);
    Connection& Db();

    SessionConfig session_;
    CallLog& log_;
    SessionInstallLocation install_;
    std::string sessionKey_;
    std::string host_;
    long long pid_ = 0;
    std::unique_ptr<Connection> db_;
    std::string shareString_, shareHolder_, authString_, taskId_, userToken_;
    TokenResolver resolveToken_;
};

}  // namespace suite
