#include "suite/services/login_local.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <set>
#include <vector>

#include "suite/services/function_rights.h"
#include "suite/services/guid.h"
#include "suite/services/right_refusal.h"

namespace suite {
namespace {

constexpr const char* kComponent = "Login";
// How long a claim outlives its session's last claim or release when the session cannot be
// asked (another host).
constexpr const char* kLease = "+12 hours";

// The sessions of this process that have not ended: a row of this process's id that is not one
// of them was left by an earlier process that had the same id.
std::mutex gLiveMutex;
std::set<std::string>& LiveSessions() {
    // Never destroyed: a session held in a static of its own ends after this would have gone.
    static auto& live = *new std::set<std::string>;
    return live;
}

std::string HostName() {
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0) return "localhost";
    return name;
}

// The holder of a claim as a person is told: the station, its host and process unless it is this
// process, its user by id and name (the name left out when the users cannot be read).
std::string HolderText(Connection& db, const std::string& station, const std::string& host, const std::string& pid,
                       const std::string& user, bool thisProcess) {
    std::string name;
    try {
        if (auto found = FindRegisteredUser(db, user)) name = found->name;
    } catch (const Error&) {
        // the id alone names him
    }
    return "站点 " + station + (thisProcess ? std::string() : " (主机 " + host + ", 进程 " + pid + ")") + " 的用户 " + user +
           (name.empty() || name == user ? std::string() : " (" + name + ")");
}

bool ProcessRuns(long long pid) {
    if (pid <= 0) return false;
    return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace

LocalLogin::LocalLogin(const SessionConfig& session, CallLog& log, std::string sessionKey)
    : session_(session), log_(log), install_(session_), sessionKey_(std::move(sessionKey)) {
    if (sessionKey_.empty()) {
        RandomGuidSource guids;
        sessionKey_ = FormatGuid(guids.NewGuid());
    }
    host_ = HostName();
    pid_ = static_cast<long long>(getpid());
    log_.AddSecret(session_.connectionText);
    if (session_.connectionText.empty()) return;
    db_ = OpenConnection(session_.connectionText);
    {
        std::lock_guard<std::mutex> lock(gLiveMutex);
        LiveSessions().insert(sessionKey_);
    }
    long long cleared = ClearGoneSessions();
    log_.Append(kComponent, "Start", {session_.stationName}, std::to_string(cleared));
}

long long LocalLogin::ClearGoneSessions() {
    Recordset rows = Db().Query(
        "SELECT DISTINCT csession, chost, ipid, CASE WHEN dlease IS NULL OR dlease < datetime('now') THEN 1 ELSE 0 END AS lapsed "
        "FROM hxsystem.ky_Task_Common WHERE csession IS NULL OR csession <> ?",
        {sessionKey_});
    std::vector<std::string> gone;
    for (; !rows.Eof(); rows.MoveNext()) {
        const std::string session = rows.Text("csession");
        bool isGone = rows.Field(3).Int() != 0;
        if (!isGone && rows.Text("chost") == host_) {
            const long long pid = rows.Field(2).IsNull() ? 0 : rows.Field(2).Int();
            if (pid == pid_) {
                std::lock_guard<std::mutex> lock(gLiveMutex);
                isGone = LiveSessions().count(session) == 0;
            } else {
                isGone = !ProcessRuns(pid);
            }
        }
        if (isGone) gone.push_back(session);
    }
    long long cleared = 0;
    for (const std::string& session : gone)
        cleared += Db().Execute("DELETE FROM hxsystem.ky_Task_Common WHERE coalesce(csession, '') = ?", {session});
    return cleared;
}

LocalLogin::~LocalLogin() {
    try {
        End();
    } catch (...) {
        // A session that cannot reach its database at the end leaves rows for its next start.
    }
}

void LocalLogin::End() {
    {
        std::lock_guard<std::mutex> lock(gLiveMutex);
        LiveSessions().erase(sessionKey_);
    }
    if (!db_) return;
    long long removed = db_->Execute("DELETE FROM hxsystem.ky_Task_Common WHERE csession = ?", {sessionKey_});
    db_.reset();
    log_.Append(kComponent, "End", {session_.stationName}, std::to_string(removed));
}

Connection& LocalLogin::Db() {
    if (!db_) throw Error(3704, "功能申请失败: 会话未连接系统数据库");
    return *db_;
}

void LocalLogin::SetAuthString(const std::string& text) {
    authString_ = text;
    log_.Append(kComponent, "AuthString", {text});
}

bool LocalLogin::TaskExec(const std::string& rightId, int mode, const std::string& year) {
    const std::string y = year.empty() ? session_.year : year;
    bool result = false;
    if (mode == -1 || mode == 3) {
        result = Claim(rightId, y);
    } else if (mode == 0) {
        Release(rightId, y);
        result = true;
    }
    log_.Append(kComponent, "TaskExec", {rightId, std::to_string(mode), y}, result ? "true" : "false");
    return result;
}

bool LocalLogin::UserKnown(std::string& why) {
    if (!db_) {
        why = "用户权限读取失败: 会话未连接系统数据库";
        return false;
    }
    return suite::UserKnown(*db_, session_.userId, why);
}

bool LocalLogin::Claim(const std::string& rightId, const std::string& year) {
    Connection& db = Db();
    ClearError();
    // A function the user may not run is not claimed; rights that cannot be read grant nothing.
    bool mayRun = false;
    try {
        mayRun = MayRunFunction(db, session_.userId, rightId);
    } catch (const Error&) {
        // `mayRun` stays false: rights that cannot be read grant nothing
    }
    if (!mayRun) return false;
    db.Execute("UPDATE hxsystem.ky_Task_Common SET dlease = datetime('now', ?) WHERE csession = ?",
               {std::string(kLease), sessionKey_});
    // A write statement takes the write lock before it reads, so test and insert are one step
    // even when two stations claim at the same moment.
    bool clearedGone = false;
    for (int attempt = 0; attempt < 3; ++attempt) {
        long long inserted = db.Execute(
            "INSERT INTO hxsystem.ky_Task_Common (cacc_id, iyear, cauth_id, cstation, csession, cuser, chost, ipid, "
            "dlease) SELECT ?, ?, ?, ?, ?, ?, ?, ?, datetime('now', ?) WHERE NOT EXISTS (SELECT 1 FROM "
            "hxsystem.ky_Task_Common WHERE cacc_id = ? AND iyear = ? AND cauth_id = ?)",
            {session_.accountId, year, rightId, session_.stationName, sessionKey_, session_.userId, host_, pid_,
             std::string(kLease), session_.accountId, year, rightId});
        if (inserted == 1) return true;
        Recordset holder = db.Query(
            "SELECT csession, cstation, cuser, chost, ipid FROM hxsystem.ky_Task_Common WHERE cacc_id = ? AND iyear = ? "
            "AND cauth_id = ? ORDER BY irow LIMIT 1",
            {session_.accountId, year, rightId});
        if (holder.Eof()) continue;  // released in between: try again
        if (holder.Text("csession") == sessionKey_) return true;
        // The holder may be gone without having ended: its rows go, and the claim is tried again.
        if (!clearedGone) {
            clearedGone = true;
            if (ClearGoneSessions() > 0) continue;
        }
        shareString_ = holder.Text("cstation");
        shareHolder_ = HolderText(db, holder.Text("cstation"), holder.Text("chost"), holder.Text("ipid"),
                                  holder.Text("cuser"),
                                  holder.Text("chost") == host_ && holder.Text("ipid") == std::to_string(pid_));
        return false;
    }
    return false;
}

void LocalLogin::Release(const std::string& rightId, const std::string& year) {
    Db().Execute("UPDATE hxsystem.ky_Task_Common SET dlease = datetime('now', ?) WHERE csession = ?",
                 {std::string(kLease), sessionKey_});
    Db().Execute(
        "DELETE FROM hxsystem.ky_Task_Common WHERE cacc_id = ? AND iyear = ? AND cauth_id = ? AND csession = ?",
        {session_.accountId, year, rightId, sessionKey_});
}

std::string LocalLogin::GetIstallPath() const { return install_.InstallFolder().value_or(std::string()); }

bool LocalLogin::ConstructFromToken(const std::string& token) {
    std::optional<TokenLogin> found = resolveToken_ ? resolveToken_(token) : std::nullopt;
    if (found) {
        session_.userId = found->userId;
        session_.userName = found->userName;
        session_.businessDate = found->businessDate;
        userToken_ = token;
    }
    log_.Append(kComponent, "ConstructFromToken", {token}, found ? "true" : "false");
    return found.has_value();
}

bool LocalLogin::SubSystemLogin(const std::string& subSystemId) {
    session_.subSystemId = subSystemId;
    log_.Append(kComponent, "SubSystemLogin", {subSystemId}, "true");
    return true;
}

namespace {

std::string RefusedClaimHolder(const Login& login) {
    const auto* local = dynamic_cast<const LocalLogin*>(&login);
    return local ? local->ShareHolderText() : login.ShareString();
}

}  // namespace

std::string RightRefusedText(const Login& login, const std::string& what) {
    const std::string holder = RefusedClaimHolder(login);
    if (holder.empty()) return "操作员无此功能权限!";
    return "[" + what + "]正由" + holder + " 使用, 请待其关闭后再试";
}

std::string RightBusyText(const Login& login, const std::string& what, const std::string& doing) {
    const std::string holder = RefusedClaimHolder(login);
    if (holder.empty()) return "操作员无此功能权限!";
    return "[" + what + "]正由" + holder + " " + doing + ", 请稍后再试";
}

}  // namespace suite
