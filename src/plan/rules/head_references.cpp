// The reference buttons of the header items: the module runs the user-defined item, project and
// project-class references itself; requirement type, department and person get the control's
// standard references with the plan's filters and department rights; every other item keeps the
// control's own reference.
#include "entry/rules_support.h"
#include "entry/text.h"
#include "plan/rules/plan_entry_rules.h"
#include "plan/store/department_rights.h"
#include "suite/db/sql_text.h"

namespace plan {

using namespace entry::rules;

void PlanEntryRules::HeadProjectReference(const std::string& key, std::string& value, suite::ReferArgs& args) {
    const bool byCode = key == "citemcode";
    std::string cls;
    Step([&] { cls = ctl_.headerText("citem_class"); });
    std::shared_ptr<suite::Recordset> rows, chosenClass;

    if (cls.empty()) {
        // The archive: a class, then a project of it.
        int mode = 1;
        int16_t ok = 0;
        Step([&] { RefService().SetupArchiveRef(Login(), 2, 0, "Fitem", "", 0, 1, mode, 1, ok); });
        if (ok == 0) return;
        Step([&] { RefService().RunRef(); });
        Step([&] { rows = RefService().ChosenRows(); });
        if (!rows) {
            args.cancel = -1;
            return;
        }
        Step([&] { chosenClass = RefService().ChosenClass(); });
    } else {
        std::optional<std::shared_ptr<suite::Recordset>> listed;
        if (cls == "ch") {
            listed = RunList("select cinvcode,cinvname from inventory", {}, "存货编码,存货名称", "2000,3000");
        } else if (std::optional<std::string> table = suite::ProjectClassTable(cls)) {
            listed = RunList("select citemcode,citemname from " + *table, {}, "项目编码,项目名称", "2000,3000");
        }
        if (!listed) return;  // a list that could not be set up: the control decides
        rows = *listed;
        if (!rows) {
            args.cancel = -1;
            return;
        }
    }

    // Projects of the class "ch" are inventory items.
    const bool inventory = cls.empty() ? Test([&] { return chosenClass->Text("citem_class") == "ch"; }) : cls == "ch";
    const char* codeColumn = inventory ? "cinvcode" : "citemcode";
    const char* nameColumn = inventory ? "cinvname" : "citemname";
    Step([&] { value = rows->Text(byCode ? codeColumn : nameColumn); });
    Step([&] { ctl_.SetHeaderText(byCode ? "cname" : "citemcode", rows->Field(byCode ? nameColumn : codeColumn)); });
    if (cls.empty()) {
        Step([&] { ctl_.SetHeaderText("citem_class", chosenClass->Field("citem_class")); });
        Step([&] { ctl_.SetHeaderText("citemcname", chosenClass->Field("citem_name")); });
    }
    args.cancel = -1;
}

void PlanEntryRules::ProjectClassReference(const std::string& key, std::string& value, suite::ReferArgs& args) {
    std::optional<std::shared_ptr<suite::Recordset>> rows =
        RunList("select citem_class,citem_name from fitem ", {}, "项目大类编码,项目大类名称", "2000,3000");
    if (!rows) return;
    if (!*rows) {
        args.cancel = -1;
        return;
    }
    // The project of the former class stays.
    const bool byCode = key == "citem_class";
    Step([&] { value = (*rows)->Text(byCode ? "citem_class" : "citem_name"); });
    Step([&] {
        ctl_.SetHeaderText(byCode ? "citemcname" : "citem_class",
                           (*rows)->Field(byCode ? "citem_name" : "citem_class"));
    });
    args.cancel = -1;
}

void PlanEntryRules::DepartmentReference(const std::string& key, suite::ReferArgs& args) {
    Step([&] {
        args.filter = " bdepend=1 and (ddependdate>" + suite::QuoteSql(Login().curdate()) + " or ddependdate is null) ";
    });
    args.settings = DepartmentRightsOn() ? "<Ref><RefSet bAuth=\"1\" /></Ref>" : "<Ref><RefSet bAuth=\"0\" /></Ref>";
    args.refId = key == "cdepcode" ? "department_aa" : "Department_AA";
}

void PlanEntryRules::PersonReference(const std::string& key, suite::ReferArgs& args) {
    if (key == "cpersoncode") m_DepRights.clear();
    if (DepartmentRightsOn()) DepartmentRights();
    Step([&] {
        std::string inner = "select cdepcode from department where bdepend=1 and (ddependdate>" +
                            suite::QuoteSql(Login().curdate()) + " or ddependdate is null)";
        if (!m_DepRights.empty()) {
            // The service's text is read back into codes and quoted anew before it joins the filter;
            // a text that is no list of codes grants nothing.
            std::vector<std::string> codes = entry::ParseQuotedList(m_DepRights).value_or(std::vector<std::string>{""});
            inner += "  and cdepcode in (" + suite::QuoteSqlList(codes) + ")";
        }
        std::string filter = " PersonEntity_Department.cdepcode in (" + inner + " )";
        const std::string department = ctl_.headerText("cdepcode");
        if (!department.empty()) filter += "  and PersonEntity_Department.cdepcode=" + suite::QuoteSql(department);
        args.filter = filter;
    });
    args.refId = "person_aa";
}

void PlanEntryRules::HeadBeforeRefer(const std::string& key, std::string& value, suite::ReferArgs& args) {
    const suite::ItemDescriptor* item = nullptr;
    Step([&] { item = &ctl_.GetItem(key, 0); });
    if (!item) return;
    if (IsUserDefinedKey(item->FieldName)) {
        // The header's archive values are those of card "7701".
        UserDefinedReference(*item, "7701", value, args);
        return;
    }
    const std::string name = Lower(item->FieldName);
    if (name == "citemcode" || name == "cname")
        HeadProjectReference(name, value, args);
    else if (name == "citem_class" || name == "citemcname")
        ProjectClassReference(name, value, args);
    else if (name == "crdcode" || name == "crdname") {
        args.refId = "qvxq_HH";
        args.filter = " buse=0 ";
    } else if (name == "cdepcode" || name == "cdepname")
        DepartmentReference(name, args);
    else if (name == "cpersoncode" || name == "cpersonname")
        PersonReference(name, args);
}

}  // namespace plan
