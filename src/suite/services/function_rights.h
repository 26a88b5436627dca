// The suite's function rights: which user may run which function (a right id such as "ST093302").
// An administrator may run every function; any other user those granted to him or to one of his
// roles. Kept in the system database (hxsystem), shared by every account's sessions. A user the
// table does not know may run nothing.
#pragma once

#include <optional>
#include <string>

#include "suite/base/way_out.h"
#include "suite/db/database.h"

namespace suite {

// Whether the user is registered; otherwise `why` says so, or says that the table cannot be read.
bool UserKnown(Connection& db, const std::string& userId, std::string& why);
// A registered user: his id in the letters the suite keeps it in, and his name.
struct RegisteredUser {
    std::string id;
    std::string name;
};
// The user registered under `typed`, however its letters were typed; none when there is no such
// user. Throws suite::Error when the users cannot be read.
std::optional<RegisteredUser> FindRegisteredUser(Connection& db, const std::string& typed);
// Whether the user may run the function; throws suite::Error when the rights cannot be read.
bool MayRunFunction(Connection& db, const std::string& userId, const std::string& rightId);
// The user's rights as a refusal's way out asks them (suite/base/way_out.h), on `db` (which must
// outlive the answer); rights that cannot be read count as not held, so no way out is named then.
RightHeld RightsHeldBy(Connection& db, const std::string& userId);
// Whether the user is an administrator (the suite's own administration is his); throws
// suite::Error when the rights cannot be read.
bool IsAdministrator(Connection& db, const std::string& userId);

// Administration and fixtures.
void RegisterUser(Connection& db, const std::string& userId, const std::string& userName, bool administrator);
void AssignRole(Connection& db, const std::string& userId, const std::string& roleId);
// Grants a function to a user or to a role.
void GrantFunction(Connection& db, const std::string& grantee, const std::string& rightId);

}  // namespace suite
