/*
 * Finds out which departments a user may write quotas for and applies that to codes and queries.
 * QuotaDepartmentGrant turns the service's answer into a DepartmentGrant, whose methods then check
 * a single code or supply an SQL condition. Failures end as a limited grant without codes, which
 * matches nothing; only UnexpectedPrompt is passed on to the caller.
 */
#include "quota/department_rights.h"

#include <algorithm>
#include <exception>
#include <optional>

#include "db/option_registry.h"
#include "entry/option_snapshot.h"
#include "entry/text.h"
#include "suite/console/interaction.h"
#include "suite/services/services.h"

namespace quota {
namespace {

// The option cannot be read (no row): the rights apply.
bool RightsOn(entry::Session& session) {
    try {
        return entry::ReadOptions(session).departmentRights;
    } catch (const suite::UnexpectedPrompt&) {
        // Caught ahead of the general handler so that it reaches the caller instead of counting as
        // an unreadable option.
        throw;
    } catch (const std::exception&) {
        return true;
    }
}

DepartmentGrant NothingGranted(std::string answer) {
    DepartmentGrant grant;
    // Limited with an empty code list is the refusing state; a default DepartmentGrant is the
    // opposite and permits everything.
    grant.limited = true;
    grant.answer = std::move(answer);
    return grant;
}

}  // namespace

bool DepartmentGrant::Permits(const std::string& code) const {
    return !limited || std::find(codes.begin(), codes.end(), code) != codes.end();
}

std::string DepartmentGrant::Where(suite::Params& params) const {
    if (!limited) return {};
    // An empty list would leave "in ()", so a condition that is never true stands in for it.
    if (codes.empty()) return " and 0=1";
    std::string where = " and cdepcode in (";
    for (size_t i = 0; i < codes.size(); ++i) {
        where += i == 0 ? "?" : ",?";
        // Codes are appended in the order of their placeholders, so the caller must place this
        // condition after every placeholder already bound.
        params.push_back(codes[i]);
    }
    return where + ")";
}

std::string DepartmentGrant::WhereText() const {
    if (!limited) return {};
    if (codes.empty()) return "  and 0=1";
    std::string list;
    for (const std::string& code : codes) list += (list.empty() ? "" : ",") + entry::QuoteSql(code);
    return "  and cdepcode in (" + list + ")";
}

bool QuotaWithinGrant(suite::Connection& conn, const DepartmentGrant& grant, const suite::Param& id) {
    if (!grant.limited) return true;
    suite::Params params{id};
    const std::string inside = grant.Where(params);
    auto all = conn.Scalar("select count(*) from QV_Informations where id = ?", {id});
    auto permitted = conn.Scalar("select count(*) from QV_Informations where id = ?" + inside, params);
    // With 5 lines stored and 3 inside the grant the answer is false. A line whose department is
    // null matches no list and so counts as outside.
    return (all ? all->Int() : 0) == (permitted ? permitted->Int() : 0);
}

DepartmentGrant QuotaDepartmentGrant(entry::Session& session, suite::DataRights& service) {
    if (!RightsOn(session)) return {};
    try {
        if (!session.login) return NothingGranted({});
        std::string err;
        if (!service.InitDataRights(session.login->HxDbName(), session.login->cUserId(), 0, 0, err)) return NothingGranted({});
        const std::string answer = service.GetRightCodes("Department", "", "W");
        if (entry::Trim(answer).empty()) {
            DepartmentGrant all;
            all.answer = answer;
            return all;
        }
        std::optional<std::vector<std::string>> codes = entry::ParseQuotedList(answer);
        // Starts from nothing granted, so an answer that does not parse leaves the list empty and
        // refuses.
        DepartmentGrant grant = NothingGranted(answer);
        if (codes)
            for (const std::string& code : *codes)
                if (!code.empty()) grant.codes.push_back(code);
        return grant;
    } catch (const suite::UnexpectedPrompt&) {
        throw;
    } catch (const std::exception&) {
        return NothingGranted({});
    }
}

DepartmentGrant QuotaDepartmentGrant(entry::Session& session) {
    if (!session.services) return NothingGranted({});
    std::unique_ptr<suite::DataRights> service = session.services->NewDataRights();
    return QuotaDepartmentGrant(session, *service);
}

}  // namespace quota
