// The reference buttons of the quota voucher: the module runs the user-defined item and free-item
// references itself; department and indicator get the control's standard references, the
// department limited to designated expense departments that have not ended and that the user may
// write; every other line cell gets none, every other header item the control's own.
#include "entry/rules_support.h"
#include "entry/text.h"
#include "quota/quota_entry_rules.h"

namespace quota {

using entry::rules::IsUserDefinedKey;
using entry::rules::Lower;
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
    const std::string key = Lower(item->FieldName);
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

}  // namespace quota
