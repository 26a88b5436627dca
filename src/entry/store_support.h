// Small pieces the voucher storage procedures share: a transaction that rolls back unless it was
// committed, whole-number ids, the version test of a voucher header.
#pragma once

#include <optional>
#include <string>

#include "entry/session.h"
#include "suite/db/database.h"
#include "suite/base/decimal.h"
#include "suite/services/services.h"

namespace entry {

// A transaction on one connection: begun at construction, rolled back by the destructor unless
// Commit or Rollback ran first.
class Transaction {
public:
    explicit Transaction(suite::Connection& conn, suite::TransactionLocks locks = suite::TransactionLocks::Account);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void Commit();
    void Rollback();
    bool IsOpen() const { return open_; }

private:
    suite::Connection& conn_;
    bool open_ = false;
};

// The whole number a text holds (blanks around it allowed), or nullopt.
std::optional<long long> WholeNumber(const std::string& text);
// An id handed in as text, bound as its number; a text that is no whole number binds NULL,
// which matches no row.
suite::Param IdParam(const std::string& text);

// Whether the header row of `table` (a name of the code, never typed) with this id still carries
// the version text read with it.
bool VersionMatches(suite::Connection& conn, const std::string& table, const suite::Param& id,
                    const std::string& hxts);

const suite::Login& LoginOf(const entry::Session& session);
suite::Services& ServicesOf(const entry::Session& session);

}  // namespace entry
