#include "entry/inv_class_mapping.h"

#include <algorithm>
#include <exception>

#include "db/option_registry.h"
#include "entry/text.h"

namespace entry {
namespace {

// The class's prefixes at each level boundary of the rule, the whole code once a level reaches
// its length; a level of width 0 (or a character that is no digit) ends the rule where it would
// give no prefix. Repeated prefixes are kept once.
std::vector<std::string> LevelPrefixes(const std::string& rule, const std::string& classCode) {
    std::vector<std::string> out;
    size_t n = 0;
    for (char c : rule) {
        if (c >= '0' && c <= '9') n += static_cast<size_t>(c - '0');
        std::string prefix = classCode.substr(0, std::min(n, classCode.size()));
        if (prefix.empty()) break;
        if (std::find(out.begin(), out.end(), prefix) == out.end()) out.push_back(prefix);
    }
    return out;
}

// "cinvccode like ? escape '\' or cinvccode in (?,...)" with its values.
std::string BranchCondition(const InvClassOverlap& overlap, suite::Params& params) {
    std::string condition = "cinvccode like ? escape '\\'";
    params.push_back(LikePrefix(overlap.classCode));
    if (!overlap.ancestors.empty()) {
        condition += " or cinvccode in (";
        for (size_t i = 0; i < overlap.ancestors.size(); ++i) {
            condition += i ? ",?" : "?";
            params.push_back(overlap.ancestors[i]);
        }
        condition += ")";
    }
    return condition;
}

}  // namespace

bool IsInvClassUsed(Session& session, const std::string& classCode) {
    const std::string sql =
        "select count(*) from qv_invdz z where z.cinvccode=? and exists ("
        " select 1 from qv_MaterialAppVouchs s join inventory i on s.cinvcode=i.cinvcode"
        " where length(z.cinvccode)>0 and substr(i.cinvccode,1,length(z.cinvccode))=z.cinvccode)";
    auto count = OpenSharedConnection(session).Scalar(sql, {Trim(classCode)});
    return count && count->Int() > 0;
}

bool FindInvClassOverlap(Session& session, const std::string& classCode, InvClassOverlap& overlap) {
    try {
        InvClassOverlap found{Trim(classCode), {}};
        if (found.classCode.empty()) return false;
        suite::Connection& conn = OpenSharedConnection(session);
        const std::string rule = db::ReadOptionText(conn, db::sys::kAccount, db::option::kItemClassRule);
        found.ancestors = LevelPrefixes(Trim(rule), found.classCode);

        suite::Params params;
        const std::string sql = "select count(*) from qv_invdz where " + BranchCondition(found, params);
        auto count = conn.Scalar(sql, params);
        if (!count || count->Int() <= 0) return false;
        overlap = std::move(found);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

long long DeleteInvClassOverlap(suite::Connection& conn, const InvClassOverlap& overlap) {
    if (Trim(overlap.classCode).empty()) return 0;
    suite::Params params;
    std::string sql = "delete from qv_invdz where " + BranchCondition(overlap, params);
    return conn.Execute(sql, params);
}

}  // namespace entry
