// The departments a user may write quotas for: with option 7241 on (or unreadable), those the
// data-rights service grants; an empty answer of the service restricts nothing. A service that
// cannot be asked, or answers something that is no list of codes, grants nothing: rights fail
// closed.
#pragma once

#include <string>
#include <vector>

#include "entry/session.h"
#include "suite/services/data_rights.h"
#include "suite/db/database.h"

namespace quota {

struct DepartmentGrant {
    bool limited = false;            // false: every department
    std::vector<std::string> codes;  // the granted codes when limited (none: nothing granted)
    std::string answer;              // the service's text as it came

    bool Permits(const std::string& code) const;
    // " and cdepcode in (?,...)" with the codes bound, " and 0=1" when nothing is granted, ""
    // when not limited.
    std::string Where(suite::Params& params) const;
    // The same with the codes quoted into the text, for conditions that travel as text (a
    // reference's filter): "  and cdepcode in ('01','02')".
    std::string WhereText() const;
};

// What a person is told when a whole quota voucher would be changed (deleted, verified or
// unverified) that holds lines of a department he may not write.
inline constexpr const char* kQuotaDepartmentRefused = "单据含有其他部门的定额,没有该部门的数据权限,不能操作此单据!";

// Whether every stored line of the quota voucher with this id lies within the grant (a voucher
// without lines does).
bool QuotaWithinGrant(suite::Connection& conn, const DepartmentGrant& grant, const suite::Param& id);

// Asks `service` (initialised here) when the rights apply.
DepartmentGrant QuotaDepartmentGrant(entry::Session& session, suite::DataRights& service);
// The same with a new service of the session.
DepartmentGrant QuotaDepartmentGrant(entry::Session& session);

}  // namespace quota
