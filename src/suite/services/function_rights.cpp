/*
 * Checks users and their function rights against the hxsystem tables, and fills those tables. The
 * checks keep no state and query anew on each call, so a changed grant counts at once. Most of
 * them let database errors through; UserKnown turns them into a message and RightsHeldBy into a
 * refusal.
 */
#include "suite/services/function_rights.h"

namespace suite {
namespace {

constexpr const char* kMadeBeforeUsers =
    "账套建立于用户与功能权限之前, 系统库中没有用户表。请用 plenmor init 新建账套, 再以 demo 登录";

// A system database that answers, but without the user table: an account made before users and
// function rights were kept.
bool MadeBeforeUsers(Connection& db) {
    try {
        // The condition matches no row: the query only tests that another system table can be
        // read. UserKnown asks this after reading the user table failed, so success here points to
        // the user table itself.
        db.Scalar("SELECT count(*) FROM hxsystem.ky_Task_Common WHERE 1 = 0");
    } catch (const Error&) {
        return false;
    }
    return true;
}

}  // namespace

// On success `why` is left empty; otherwise it tells an unknown user from a failed read.
bool UserKnown(Connection& db, const std::string& userId, std::string& why) {
    why.clear();
    try {
        if (FindRegisteredUser(db, userId)) return true;
        why = "用户不存在: " + userId;
    } catch (const Error& e) {
        why = std::string("用户权限读取失败: ") + (MadeBeforeUsers(db) ? kMadeBeforeUsers : e.Description());
    }
    return false;
}

std::optional<RegisteredUser> FindRegisteredUser(Connection& db, const std::string& typed) {
    Recordset found = db.Query("SELECT cuser_id, cuser_name FROM hxsystem.ky_user WHERE cuser_id = ?", {typed});
    if (found.Eof()) return std::nullopt;
    return RegisteredUser{found.Text("cuser_id"), found.Text("cuser_name")};
}

// Counts the user's own row, so an unknown user gives 0 whatever was granted to his id. The row
// counts if he is an administrator, or if a grant names him or one of his roles; cgrantee holds
// user ids and role ids alike.
bool MayRunFunction(Connection& db, const std::string& userId, const std::string& rightId) {
    auto granted = db.Scalar(
        "SELECT count(*) FROM hxsystem.ky_user u WHERE u.cuser_id = ? AND (u.badmin = 1 OR EXISTS ("
        "SELECT 1 FROM hxsystem.ky_function_right r WHERE r.cauth_id = ? AND (r.cgrantee = u.cuser_id OR "
        "r.cgrantee IN (SELECT crole_id FROM hxsystem.ky_user_role WHERE cuser_id = u.cuser_id))))",
        {userId, rightId});
    return granted && granted->Int() > 0;
}

RightHeld RightsHeldBy(Connection& db, const std::string& userId) {
    // The user id is copied into the answer while the connection is held by reference.
    return [&db, userId](const std::string& rightId) {
        try {
            return MayRunFunction(db, userId, rightId);
        } catch (const Error&) {
            return false;
        }
    };
}

bool IsAdministrator(Connection& db, const std::string& userId) {
    auto admin = db.Scalar("SELECT count(*) FROM hxsystem.ky_user WHERE cuser_id = ? AND badmin = 1", {userId});
    return admin && admin->Int() > 0;
}

// Also updates a user already there: passing false for administrator takes that standing away from
// him.
void RegisterUser(Connection& db, const std::string& userId, const std::string& userName, bool administrator) {
    db.Execute(
        "INSERT INTO hxsystem.ky_user (cuser_id, cuser_name, badmin) VALUES (?, ?, ?) ON CONFLICT (cuser_id) "
        "DO UPDATE SET cuser_name = excluded.cuser_name, badmin = excluded.badmin",
        {userId, userName, static_cast<long long>(administrator ? 1 : 0)});
}

void AssignRole(Connection& db, const std::string& userId, const std::string& roleId) {
    db.Execute("INSERT OR IGNORE INTO hxsystem.ky_user_role (cuser_id, crole_id) VALUES (?, ?)", {userId, roleId});
}

void GrantFunction(Connection& db, const std::string& grantee, const std::string& rightId) {
    db.Execute("INSERT OR IGNORE INTO hxsystem.ky_function_right (cgrantee, cauth_id) VALUES (?, ?)",
               {grantee, rightId});
}

}  // namespace suite
