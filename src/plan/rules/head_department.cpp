// The header's department and person, entered by code or by name. A department must be an end
// department in use at the business date and, with department rights on (option 7241), one the
// user may write; a person brings in his own department, under the same rights. Either entry clears the other pair;
// a department refused changes nothing.
#include "db/option_registry.h"
#include "entry/department_refusal.h"
#include "entry/option_snapshot.h"
#include "entry/rules_support.h"
#include "entry/text.h"
#include "plan/rules/plan_entry_rules.h"
#include "plan/store/department_rights.h"
#include "suite/base/check.h"
#include "suite/services/services.h"

namespace plan {

using namespace entry::rules;

bool PlanEntryRules::DepartmentRightsOn() {
    // An option row that cannot be read counts as on.
    return Test([&] { return entry::ReadOptions(m_.session).departmentRights; });
}

std::optional<std::vector<std::string>> PlanEntryRules::DepartmentRights() {
    // Rights that cannot be read grant nothing.
    try {
        if (!m_RightsService) {
            if (!m_.session.services) throw suite::Error(91, "没有数据权限服务");
            m_RightsService = m_.session.services->NewDataRights();
            if (!m_RightsService) throw suite::Error(429, "不能创建数据权限服务");
        }
        std::string err;
        if (!m_RightsService->InitDataRights(Login().HxDbName(), Login().cUserId(), 0, 0, err))
            suite::Broken("数据权限初始化失败: " + err);
        std::string codes = m_RightsService->GetRightCodes("Department", "", "W");
        if (codes.empty()) {
            m_DepRights.clear();
            return std::nullopt;
        }
        std::optional<std::vector<std::string>> list = entry::ParseQuotedList(codes);
        if (!list) throw suite::Error(5, "数据权限: " + codes);
        m_DepRights = codes;
        return list;
    } catch (const suite::UnexpectedPrompt&) {
        throw;
    } catch (const std::exception&) {
        m_DepRights = "''";
        return std::vector<std::string>{};
    }
}

std::string PlanEntryRules::GrantedDepartments(const std::string& column, suite::Params& params) {
    if (!DepartmentRightsOn()) return {};
    std::optional<std::vector<std::string>> granted = DepartmentRights();
    if (!granted) return {};
    if (granted->empty()) return " and 0=1";
    std::string sql = " and " + column + " in (";
    for (size_t i = 0; i < granted->size(); ++i) {
        sql += i ? ",?" : "?";
        params.emplace_back((*granted)[i]);
    }
    return sql + ")";
}

bool PlanEntryRules::DepartmentEdited(const std::string& key, std::string& value) {
    const bool byName = key == "cdepname";
    const char* const other = byName ? "cdepcode" : "cdepname";
    std::string sql =
        "select cdepcode, cdepname from department where bdepend=1 and (cdepcode=? or cdepname=?)"
        " and (ddependdate>? or ddependdate is null)";
    suite::Params params;
    sql += GrantedDepartments("cdepcode", params);
    std::string refusal, otherText;
    bool found = false;
    const std::string text = entry::Trim(value);
    Step([&] {
        if (text.empty()) return;  // the department is taken out
        suite::Params all{text, text, Login().curdate()};
        all.insert(all.end(), params.begin(), params.end());
        suite::Recordset rs = Conn().Query(sql, all);
        if (rs.Eof()) {
            refusal = entry::DepartmentRefusal(Conn(), text, Login().curdate(), {true, false});
            return;
        }
        found = true;
        value = rs.Field(byName ? 1 : 0).Text();
        otherText = rs.Field(byName ? 0 : 1).Text();
    });
    // A department refused leaves the one typed before, and its person, as they were.
    if (!text.empty() && !found) {
        if (!refusal.empty()) Notify(refusal);
        return false;
    }
    // A department entry always drops the person, also when the same department is entered again.
    for (const char* item : {other, "cpersoncode", "cpersonname"}) Step([&] { ctl_.SetHeaderText(item, ""); });
    if (found) Step([&] { ctl_.SetHeaderText(other, otherText); });
    return true;
}

void PlanEntryRules::PersonEdited(const std::string& key, std::string& value) {
    const bool byName = key == "cpersonname";
    for (const char* item : {byName ? "cpersoncode" : "cpersonname", "cdepcode", "cdepname"})
        Step([&] { ctl_.SetHeaderText(item, ""); });
    // Under department rights a person brings in only a department the user may write.
    suite::Params granted;
    std::string rights = GrantedDepartments("p.cdepcode", granted);
    std::optional<suite::Recordset> person;
    Step([&] {
        const std::string text = ctl_.headerText(key);
        suite::Params params{text, text};
        params.insert(params.end(), granted.begin(), granted.end());
        person = Conn().Query(
            "select p.cpersoncode, p.cpersonname, p.cdepcode, d.cdepname from person p"
            " inner join department d on p.cdepcode=d.cdepcode where (p.cpersonname=? or p.cpersoncode=?)" +
                rights,
            params);
    });
    if (!person || person->Eof()) return;  // the typed text stays
    // The person's department replaces the header's.
    Step([&] { value = person->Field(byName ? 1 : 0).Text(); });
    Step([&] { ctl_.SetHeaderText(byName ? "cpersoncode" : "cpersonname", person->Field(byName ? 0 : 1)); });
    Step([&] { ctl_.SetHeaderText("cdepcode", person->Field(2)); });
    Step([&] { ctl_.SetHeaderText("cdepname", person->Field(3)); });
}

}  // namespace plan
