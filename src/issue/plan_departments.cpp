// The plans a document's lines name must lie within the departments of the host's user: the
// write-back after the save changes their lines. Rights that cannot be read refuse the save.
#include <algorithm>
#include <exception>
#include <set>

#include "db/option_registry.h"
#include "entry/text.h"
#include "entry/xml_rows.h"
#include "issue/callback_steps.h"
#include "suite/base/check.h"
#include "suite/services/data_rights.h"
#include "suite/services/services.h"
#include "suite/db/xml_document.h"

namespace issue {
namespace {

constexpr const char* kRightsUnreadable = "部门数据权限读取失败!";

// The departments granted for writing; nullopt when the user is not restricted. Throws
// suite::Error with what failed.
std::optional<std::vector<std::string>> GrantedDepartments(HostReads& reads) {
    const suite::Login* login = reads.Login();
    entry::Session& session = reads.Session();
    if (!login || !session.services) throw suite::Error(91, "没有登录对象或数据权限服务");
    std::unique_ptr<suite::DataRights> rights = session.services->NewDataRights();
    std::string err;
    if (!rights || !rights->InitDataRights(login->HxDbName(), login->cUserId(), 0, 0, err))
        suite::Broken("数据权限初始化失败: " + err);
    const std::string codes = rights->GetRightCodes("Department", "", "W");
    if (entry::Trim(codes).empty()) return std::nullopt;
    std::optional<std::vector<std::string>> list = entry::ParseQuotedList(codes);
    if (!list) throw suite::Error(5, "数据权限: " + codes);
    return list;
}

}  // namespace

namespace {

// The first plan of `codes` whose department the user may not write refuses; empty text when all
// may be written, when department rights are off or the user is not restricted.
std::string RefusePlansOutsideRights(HostReads& reads, const std::vector<std::string>& codes) {
    if (codes.empty() || !reads.Options().departmentRights) return {};
    std::optional<std::vector<std::string>> granted;
    try {
        granted = GrantedDepartments(reads);
    } catch (const std::exception& e) {
        const std::string why = e.what();
        return why.empty() ? kRightsUnreadable : std::string(kRightsUnreadable) + "\r\n" + why;
    }
    if (!granted) return {};
    for (const std::string& code : codes) {
        auto dep = reads.Conn().Scalar("select cdepcode from qv_MaterialAppVouch where ccode = ?", {code});
        if (dep && std::find(granted->begin(), granted->end(), dep->Text()) == granted->end())
            return "单据[" + code + "]没有该部门的数据权限!";
    }
    return {};
}

}  // namespace

std::string CheckPlanDepartments(HostReads& reads, const pugi::xml_document& body, bool wholeDocument) {
    std::vector<std::string> codes;
    std::set<std::string> seen;
    for (const pugi::xml_node& row : suite::SelectRows(body)) {
        if (!wholeDocument && entry::Upper(suite::AttributeText(row, "editprop")) == "D") continue;
        const std::string code = entry::GetAttrValue(row, "cdefine29");
        if (!code.empty() && seen.insert(code).second) codes.push_back(code);
    }
    return RefusePlansOutsideRights(reads, codes);
}

std::string CheckPlanDepartment(HostReads& reads, const std::string& code) {
    return RefusePlansOutsideRights(reads, {code});
}

std::string CheckReleasedPlanDepartments(HostReads& reads, const RequisitionLink& link) {
    std::vector<std::string> codes;
    suite::Recordset plans = reads.Conn().Query(
        "select distinct h.ccode from qv_MaterialAppVouch h where h.id in"
        " (select id from qv_MaterialAppVouchs where " + link.condition + ") order by h.ccode",
        link.params);
    for (const auto& row : plans.Rows()) codes.push_back(row[0].Text());
    return RefusePlansOutsideRights(reads, codes);
}

}  // namespace issue
