/*
 * Guards a transaction with a flag that says whether a rollback is still owed, and turns id texts
 * into bound numbers for looking up voucher rows.
 */
#include "entry/store_support.h"

#include <cctype>

#include "entry/text.h"

namespace entry {

Transaction::Transaction(suite::Connection& conn, suite::TransactionLocks locks) : conn_(conn) {
    conn_.BeginTrans(locks);
    open_ = true;
}

Transaction::~Transaction() {
    if (!open_) return;
    try {
        conn_.RollbackTrans();
    } catch (...) {
        // Nothing more can be done for a transaction that will not roll back.
    }
}

void Transaction::Commit() {
    // The flag is cleared only after the commit succeeds, so a commit that throws is still rolled
    // back by the destructor.
    conn_.CommitTrans();
    open_ = false;
}

void Transaction::Rollback() {
    // Cleared first, so that a rollback that throws is not tried again by the destructor.
    open_ = false;
    conn_.RollbackTrans();
}

std::optional<long long> WholeNumber(const std::string& text) {
    std::string t = entry::Trim(text);
    size_t digits = t.size() - (!t.empty() && t[0] == '-' ? 1 : 0);
    // Eighteen digits always fit a long long, so stoll cannot overflow; a lone "-" has no digits
    // and is refused.
    if (digits == 0 || digits > 18) return std::nullopt;
    for (size_t i = t.size() - digits; i < t.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(t[i]))) return std::nullopt;
    return std::stoll(t);
}

suite::Param IdParam(const std::string& text) {
    if (auto n = WholeNumber(text)) return *n;
    return suite::Null{};
}

bool VersionMatches(suite::Connection& conn, const std::string& table, const suite::Param& id,
                    const std::string& hxts) {
    auto count = conn.Scalar("select count(*) from " + table + " where id = ? and CAST(hxts AS VARCHAR(20)) = ?",
                             {id, entry::Trim(hxts)});
    return count && count->Int() > 0;
}

const suite::Login& LoginOf(const entry::Session& session) {
    session.Require({SessionMember::Login});
    return *session.login;
}

suite::Services& ServicesOf(const entry::Session& session) {
    session.Require({SessionMember::Services});
    return *session.services;
}

}  // namespace entry
