/*
 * Keeps a station's claims on functions as rows of ky_Task_Common, tagged with the session key, so
 * that a function of one account and year has one holder at a time. The constructor connects and
 * clears the station's leftover rows, TaskExec claims and releases, and End or the destructor
 * deletes what the session still holds. Without connection text the login data and the log can
 * still be used, but claiming or releasing throws.
 */
#include "login_local.h"

#include "guid.h"

namespace suite {
namespace {

constexpr const char* kComponent = "Login";

}  // namespace

LocalLogin::LocalLogin(const SessionConfig& session, CallLog& log, std::string sessionKey)
    : session_(session), log_(log), install_(session_), sessionKey_(std::move(sessionKey)) {
    if (sessionKey_.empty()) {
        RandomGuidSource guids;
        sessionKey_ = FormatGuid(guids.NewGuid());
    }
    // Registered ahead of the first Append, so that the log knows the secret before anything is
    // written to it.
    log_.AddSecret(session_.connectionText);
    if (session_.connectionText.empty()) return;
    db_ = OpenConnection(session_.connectionText);
    // Rows of this station that no live session owns: an earlier run ended without cleaning up.
    long long cleared = db_->Execute(
        "DELETE FROM hxsystem.ky_Task_Common WHERE cstation = ? AND "
        "(csession IS NULL OR csession <> ?)",
        {session_.stationName, sessionKey_});
    log_.Append(kComponent, "Start", {session_.stationName}, std::to_string(cleared));
}

LocalLogin::~LocalLogin() {
    try {
        End();
    } catch (...) {
        // A session that cannot reach its database at the end leaves rows for its next start.
    }
}

// Resetting db_ makes a second call return at once, so an explicit End followed by the destructor
// deletes and logs once. From then on Db throws.
void LocalLogin::End() {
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

// Modes -1 and 3 claim and 0 releases; other modes change nothing and answer false. A release
// answers true even when the session held no row.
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

// A second claim by the same session answers true without adding a row. Claims are therefore not
// counted: one Release gives the function up however often it was claimed.
bool LocalLogin::Claim(const std::string& rightId, const std::string& year) {
    Connection& db = Db();
    // A write statement takes the write lock before it reads, so test and insert are one step
    // even when two stations claim at the same moment.
    for (int attempt = 0; attempt < 3; ++attempt) {
        long long inserted = db.Execute(
            "INSERT INTO hxsystem.ky_Task_Common (cacc_id, iyear, cauth_id, cstation, csession, cuser) "
            "SELECT ?, ?, ?, ?, ?, ? WHERE NOT EXISTS (SELECT 1 FROM hxsystem.ky_Task_Common "
            "WHERE cacc_id = ? AND iyear = ? AND cauth_id = ?)",
            {session_.accountId, year, rightId, session_.stationName, sessionKey_, session_.userId, session_.accountId,
             year, rightId});
        if (inserted == 1) return true;
        Recordset holder = db.Query(
            "SELECT csession, cstation FROM hxsystem.ky_Task_Common WHERE cacc_id = ? AND iyear = ? "
            "AND cauth_id = ? ORDER BY rowid LIMIT 1",
            {session_.accountId, year, rightId});
        if (holder.Eof()) continue;  // released in between: try again
        if (holder.Text("csession") == sessionKey_) return true;
        shareString_ = holder.Text("cstation");
        return false;
    }
    // Three times the row was there at the insert and gone at the query. The claim is refused, and
    // shareString_ keeps its earlier value because no holder was seen.
    return false;
}

// Matching csession as well keeps one session from deleting the claim of another.
void LocalLogin::Release(const std::string& rightId, const std::string& year) {
    Db().Execute(
        "DELETE FROM hxsystem.ky_Task_Common WHERE cacc_id = ? AND iyear = ? AND cauth_id = ? AND csession = ?",
        {session_.accountId, year, rightId, sessionKey_});
}

std::string LocalLogin::GetIstallPath() const { return install_.InstallFolder().value_or(std::string()); }

// With an unknown token, or no resolver set, the session's user and business date stay as they
// were.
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

}  // namespace suite
