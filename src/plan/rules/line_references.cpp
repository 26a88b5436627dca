// The reference buttons of the line cells: the module runs the user-defined item, project and
// free-item references itself; inventory (several items at once, purchasable and in use at the
// business date) and warehouse get the control's standard references; every other cell none.
#include "entry/rules_support.h"
#include "plan/rules/plan_entry_rules.h"
#include "suite/sql_text.h"

namespace plan {

using namespace entry::rules;

void PlanEntryRules::UserDefinedReference(const suite::ItemDescriptor& item, const std::string& card,
                                          std::string& value, suite::ReferArgs& args) {
    args.cancel = -1;  // the control opens none of its own, whatever follows
    std::unique_ptr<suite::UserDefineRefService> service;
    bool ready = false;
    Step([&] {
        service = NewUserDefineService();
        int16_t flag = 0;
        ready = service->InitService(Login(), flag) == -1;
    });
    if (!ready) return;
    const SourceParts source = SplitRefSource(item.RefSource);
    std::string result = value;
    bool chosen = false;
    Step([&] {
        switch (item.RefSourceKind) {
        case 0:
            service->ChooseValue(0, 1, item.FieldName, "UserDefine", "cValue", card, value, 0, 5, 1, result);
            break;
        case 1:
            service->ChooseValue(1, 1, item.FieldName, source.a, source.b, "", value, 0, 5, 1, result);
            break;
        case 2:
            service->ChooseValue(2, 1, item.FieldName, "", source.b, source.a, value, 0, 5, 1, result);
            break;
        default:
            return;
        }
        chosen = true;
    });
    if (chosen) value = result;
}

std::optional<std::shared_ptr<suite::Recordset>> PlanEntryRules::RunList(const std::string& sql,
                                                                         const suite::Params& params,
                                                                         const std::string& captions,
                                                                         const std::string& widths) {
    m_.gRefParam.clear();
    m_.gRefSql = sql;
    int mode = 1;
    int16_t ok = 0;
    Step([&] {
        RefService().SetupSqlRef(Login(), 0, m_.gRefParam, m_.gRefSql, params, captions, widths, 0, 1, mode, 1, ok);
    });
    if (ok == 0) return std::nullopt;
    std::shared_ptr<suite::Recordset> rows;
    Step([&] { RefService().RunRef(); });
    Step([&] { rows = RefService().ChosenRows(); });
    return rows;
}

void PlanEntryRules::LineProjectReference(int row, std::string& value, suite::ReferArgs& args) {
    int mode = 1;
    int16_t ok = 0;
    Step([&] { RefService().SetupArchiveRef(Login(), 2, 0, "Fitem", "", 0, 1, mode, 1, ok); });
    if (ok == 0) return;
    std::shared_ptr<suite::Recordset> rows, cls;
    Step([&] { RefService().RunRef(); });
    Step([&] { rows = RefService().ChosenRows(); });
    if (!rows) {
        args.cancel = -1;
        return;
    }
    // The chosen class is not looked at: a project of the class "ch" leaves code and name alone.
    Step([&] { value = rows->Text("citemcode"); });
    Step([&] { ctl_.SetBodyText(row, "cname", rows->Field("citemname")); });
    Step([&] { cls = RefService().ChosenClass(); });
    Step([&] { ctl_.SetBodyText(row, "citem_class", cls->Field("citem_class")); });
    Step([&] { ctl_.SetBodyText(row, "citemcname", cls->Field("citem_name")); });
    args.cancel = -1;
}

void PlanEntryRules::FreeItemReference(const std::string& key, std::string& value, suite::ReferArgs& args) {
    std::optional<std::shared_ptr<suite::Recordset>> rows =
        RunList("Select Calias,Cvalue,CbarCode from UserDefine A, UserDef B where B.cdicdbname=? and B.cID = A.cID",
                {key}, "代码,自由项值,对应条码", "1500,2000,2000");
    if (!rows) return;
    if (*rows) Step([&] { value = (*rows)->Text("Cvalue"); });
    args.cancel = -1;
}

void PlanEntryRules::BodyBeforeRefer(int row, int col, std::string& value, suite::ReferArgs& args) {
    const suite::ItemDescriptor* item = nullptr;
    Step([&] { item = &ctl_.GetItem(col, 1); });
    if (!item) {
        args.cancel = -1;
        return;
    }
    if (IsUserDefinedKey(item->FieldName)) {
        UserDefinedReference(*item, kPlanCard, value, args);
        return;
    }
    const std::string key = LowerKey(item->FieldName);
    if (key == "citemcode") {
        LineProjectReference(row, value, args);
    } else if (key == "cinvcode") {
        args.multiSelect = 1;
        Step([&] {
            args.filter = " (bpurchase='1') and (dEDate is null or dEDate>" + suite::QuoteSql(Login().curdate()) + ") ";
        });
        args.refId = "inventory_AA";
    } else if (key == "cwhname" || key == "cwhcode") {
        args.refId = "warehouse_AA";
    } else if (key.size() > 5 && key.compare(0, 5, "cfree") == 0 &&
               (key.substr(5) == "10" || (key.size() == 6 && key[5] >= '1' && key[5] <= '9'))) {
        FreeItemReference(key, value, args);
    } else {
        args.cancel = -1;
    }
}

}  // namespace plan
