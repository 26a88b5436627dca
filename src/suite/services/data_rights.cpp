/*
 * Answers which codes a user may use and renders them as text for an SQL "in" list. InitDataRights
 * must succeed first; GetRightCodes then formats what GrantedCodes reads. GrantedCodes has three
 * outcomes that must stay apart: no value for no restriction, an empty list for no grant, and a
 * list of codes.
 */
#include "suite/services/data_rights.h"

#include "suite/base/check.h"
#include "suite/db/sql_text.h"

namespace suite {

bool LocalDataRights::InitDataRights(const std::string& connString, const std::string& userId, int, int,
                                     std::string& errText) {
    try {
        db_ = OpenConnection(connString);
        // Set only once the connection is open, so a failed call leaves the earlier user id but no
        // connection to use it on.
        userId_ = userId;
        errText.clear();
    } catch (const Error& e) {
        db_.reset();
        errText = e.Description();
    }
    log_.Append("DataRights", "InitDataRights", {connString, userId}, db_ ? "true" : "false");
    return db_ != nullptr;
}

std::optional<std::vector<std::string>> LocalDataRights::GrantedCodes(const std::string& object,
                                                                      const std::string& right) {
    Require(db_ != nullptr, "数据权限服务未初始化");
    auto restricted = db_->Scalar("SELECT brestricted FROM suite_user WHERE cuser_id = ?", {userId_});
    // Only a stored 0 lifts the restriction. A missing row or a null flag falls through to the
    // granted codes.
    if (restricted && !restricted->IsNull() && restricted->Int() == 0) return std::nullopt;
    Recordset rs = db_->Query(
        "SELECT DISTINCT ccode FROM suite_data_right WHERE cuser_id = ? AND cobject = ? AND cright = ? "
        "ORDER BY ccode",
        {userId_, object, right});
    std::vector<std::string> codes;
    for (; !rs.Eof(); rs.MoveNext()) codes.push_back(rs.Text("ccode"));
    return codes;
}

std::string LocalDataRights::GetRightCodes(const std::string& object, const std::string& reserved,
                                           const std::string& right) {
    std::optional<std::vector<std::string>> codes = GrantedCodes(object, right);
    std::string result;
    // A restricted user without grants needs a text of his own here, because empty text already
    // means that no restriction applies.
    if (codes) result = codes->empty() ? QuoteSql("") : QuoteSqlList(*codes);
    log_.Append("DataRights", "GetRightCodes", {object, reserved, right}, result);
    return result;
}

// Inserts or updates by user id, so a repeated call overwrites both the name and the flag.
void SetUserRestricted(Connection& conn, const std::string& userId, const std::string& userName, bool restricted) {
    conn.Execute(
        "INSERT INTO suite_user (cuser_id, cuser_name, brestricted) VALUES (?, ?, ?) "
        "ON CONFLICT (cuser_id) DO UPDATE SET cuser_name = excluded.cuser_name, brestricted = excluded.brestricted",
        {userId, userName, static_cast<long long>(restricted ? 1 : 0)});
}

void GrantDataRight(Connection& conn, const std::string& userId, const std::string& object, const std::string& right,
                    const std::string& code) {
    conn.Execute("INSERT OR IGNORE INTO suite_data_right (cuser_id, cobject, cright, ccode) VALUES (?, ?, ?, ?)",
                 {userId, object, right, code});
}

}  // namespace suite
