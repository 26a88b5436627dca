// Data-rights service: the codes of an object (departments) a user may use with a right ("W").
//
// A user is restricted or not (suite_user.brestricted); a restricted user may use exactly the
// codes granted to him (suite_data_right). A user the table does not know is restricted: a
// rights check fails closed. Nothing is cached between calls.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "suite/db/database.h"
#include "suite/base/session.h"

namespace suite {

class DataRights {
public:
    virtual ~DataRights() = default;
    virtual bool InitDataRights(const std::string& connString, const std::string& userId, int reserved1, int reserved2,
                                std::string& errText) = 0;
    // The text that stands between "cdepcode in (" and ")": quoted codes, sorted ("'D01','D02'");
    // "''" for a restricted user without a grant; empty for a user without restriction.
    virtual std::string GetRightCodes(const std::string& object, const std::string& reserved,
                                      const std::string& right) = 0;
};

class LocalDataRights : public DataRights {
public:
    explicit LocalDataRights(CallLog& log) : log_(log) {}
    bool InitDataRights(const std::string& connString, const std::string& userId, int reserved1, int reserved2,
                        std::string& errText) override;
    std::string GetRightCodes(const std::string& object, const std::string& reserved,
                              const std::string& right) override;

    // The granted codes, sorted; nullopt when the user is not restricted. Throws suite::Error
    // before InitDataRights succeeded.
    std::optional<std::vector<std::string>> GrantedCodes(const std::string& object, const std::string& right);

private:
    CallLog& log_;
    std::unique_ptr<Connection> db_;
    std::string userId_;
};

// Fixture and administration helpers.
void SetUserRestricted(Connection& conn, const std::string& userId, const std::string& userName, bool restricted);
void GrantDataRight(Connection& conn, const std::string& userId, const std::string& object, const std::string& right,
                    const std::string& code);

}  // namespace suite
