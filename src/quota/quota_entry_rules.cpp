// The frame of the quota entry rules: attaching to the control, the two checks and the
// renumbering of a new voucher as its header changes.
#include "quota/quota_entry_rules.h"

#include "entry/notify.h"
#include "entry/numbering.h"
#include "entry/rules_support.h"
#include "suite/base/error.h"
#include "suite/services/services.h"

namespace quota {

using entry::rules::IsUserDefinedKey;
using entry::rules::Lower;
using entry::rules::Step;

// The base class works on the voucher's control and this class keeps a reference to the voucher,
// so the voucher must outlive the rules.
QuotaEntryRules::QuotaEntryRules(entry::ModuleState& m, QuotaVoucher& voucher)
    : VoucherEntryRules(m, voucher.ctlVoucher1), voucher_(voucher) {}

QuotaEntryRules::~QuotaEntryRules() { Detach(); }

// Does nothing for rules that were never attached, so the destructor can call it in either case.
void QuotaEntryRules::Detach() {
    if (attached_) DetachEditEvents();
}

// The day against which departments count as ended: the session's clock, else the business date.
std::string QuotaEntryRules::Today() {
    if (m_.session.services) return m_.session.services->Time().Today();
    return Login().curdate();
}

void QuotaEntryRules::BodyCellCheck(std::string& value, int& result, int row, int col, suite::ReferArgs& args) {
    std::unique_ptr<suite::UserDefineRefService> service = CheckService();
    const suite::ItemDescriptor* item = nullptr;
    Step([&] { item = &ctl_.GetItem(col, 1); });
    // A failed GetItem leaves the pointer null, and the check then ends without touching the
    // entered value.
    if (!item) return;
    if (IsUserDefinedKey(item->FieldName)) {
        UserDefinedCheck(service.get(), *item, false, row, value, result, false);
        return;
    }
    const std::string key = Lower(item->FieldName);
    if (key == "cdepcode")
        DepartmentLookUp(row, value);
    else if (key == "cfxcode" || key == "cfxname")
        IndicatorLookUp(row, key, value);
    else if (key == "imoney")
        AmountTest(row, value, args);
}

void QuotaEntryRules::HeadCellCheck(std::string& key, std::string& value, int& result, suite::ReferArgs& args) {
    std::unique_ptr<suite::UserDefineRefService> service = CheckService();
    const suite::ItemDescriptor* item = nullptr;
    Step([&] { item = &ctl_.GetItem(key, 0); });
    if (!item) return;
    if (IsUserDefinedKey(item->FieldName)) {
        // A true answer from the user-defined check skips the renumbering; false goes on to it,
        // since the item may be part of what the number is built from.
        if (!UserDefinedCheck(service.get(), *item, true, 0, value, result, false)) Renumber();
        return;
    }
    const std::string name = Lower(item->FieldName);
    if (name == "cyear") {
        // A refused year ends the check here. After MonthTest the renumbering is tried whatever
        // its outcome, as it is for other header items.
        if (!YearTest(value, args)) return;
    } else if (name == "cmonth") {
        MonthTest(value, args);
    }
    Renumber();
}

// Leaves stored vouchers and manually numbered ones alone. The header is fetched from the control
// again first, because the numbering works on the voucher's copy, which does not follow edits by
// itself.
void QuotaEntryRules::Renumber() {
    if (ctl_.VoucherState() != suite::kVoucherAdding || m_.numbering.manualEdit != 0) return;
    bool numbered = false;
    Step([&] {
        ctl_.GetVoucherDom(voucher_.m_domHead, voucher_.m_domBody);
        numbered = entry::GetNewVoucherNO(m_, voucher_.m_domHead, kQuotaCard, voucher_.m_strMsg,
                                          voucher_.m_strVoucherNo, false);
    });
    // If fetching or numbering fails, numbered stays false and the header keeps the code it had.
    if (numbered) Step([&] { ctl_.SetHeaderText("ccode", voucher_.m_strVoucherNo); });
}

}  // namespace quota
