// The reference buttons of the quota voucher: the module runs the user-defined item and free-item
// references itself; department and indicator get the control's standard references, the
// department limited to designated expense departments that have not ended and that the user may
// write; every other line cell gets none, every other header item the control's own.
#include "entry/rules_support.h"
#include "entry/text.h"
#include "quota/quota_entry_rules.h"

namespace quota {

using entry::rules::IsUserDefinedKey;
using entry::rules::LowerKey;
using entry::rules::SourceParts;
using entry::rules::SplitRefSource;
using entry::rules::Step;

namespace {

bool IsFreeItem(const std::string& key) {
    for (int i = 1; i <= 10; ++i)
        if (key == "cfree" + std::to_string(i)) return true;
    return false;
}

}  // namespace

void QuotaEntryRules::BodyBeforeRefer(int, int col, std::string& value, suite::ReferArgs& args) {
    const suite::ItemDescriptor* item = nullptr;
    Step([&] { item = &ctl_.GetItem(col, 1); });
    if (!item) {
        args.cancel = -1;
        return;
    }
    if (IsUserDefinedKey(item->FieldName)) {
        // Line items offer the values kept for the plan card.
        UserDefinedReference(*item, "7201", value, args);
        return;
    }
    const std::string key = LowerKey(item->FieldName);
    if (key == "cdepcode" || key == "cdepname") {
        DepartmentReference(args);
    } else if (key == "cfxcode" || key == "cfxname") {
        args.refId = "qv_invfx";
    } else if (IsFreeItem(key)) {
        FreeItemReference(key, value, args);
    } else {
        args.cancel = -1;
    }
}

void QuotaEntryRules::HeadBeforeRefer(const std::string& key, std::string& value, suite::ReferArgs& args) {
    const suite::ItemDescriptor* item = nullptr;
    Step([&] { item = &ctl_.GetItem(key, 0); });
    if (item && IsUserDefinedKey(item->FieldName)) UserDefinedReference(*item, kQuotaCard, value, args);
}

void QuotaEntryRules::DepartmentReference(suite::ReferArgs& args) {
    args.refId = "v_qv_depsign";
    Step([&] {
        args.filter = " coalesce(ddependdate,'2099-12-31')>" + entry::QuoteSql(Today()) +
                      " and  cdepcode in (select distinct cdepcode from qv_depsign)";
    });
    Step([&] { args.filter += voucher_.WindowDepartments().WhereText(); });
}

void QuotaEntryRules::UserDefinedReference(const suite::ItemDescriptor& item, const std::string& card,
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

void QuotaEntryRules::FreeItemReference(const std::string& key, std::string& value, suite::ReferArgs& args) {
    m_.gRefParam.clear();
    m_.gRefSql = "Select Calias,Cvalue,CbarCode from UserDefine A, UserDef B where B.cdicdbname=? and B.cID = A.cID";
    int mode = 1;
    int16_t ok = 0;
    Step([&] {
        RefService().SetupSqlRef(Login(), 0, m_.gRefParam, m_.gRefSql, {key}, "代码,自由项值,对应条码", "1500,2000,2000",
                                 0, 1, mode, 1, ok);
    });
    if (ok == 0) return;  // the list could not be set up: the control decides
    std::shared_ptr<suite::Recordset> rows;
    Step([&] { RefService().RunRef(); });
    Step([&] { rows = RefService().ChosenRows(); });
    if (rows) Step([&] { value = rows->Text("Cvalue"); });
    args.cancel = -1;
}

}  // namespace quota
