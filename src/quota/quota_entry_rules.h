// What the quota voucher does while a person edits it: the window creates one QuotaEntryRules next
// to its QuotaVoucher and attaches it; from then on the voucher control's events 12, 13, 17 and
// 19 reach these handlers.
//
// Lines name an expense department (only designated departments that have not ended, and under
// department data rights only granted ones), a material sub-item indicator and an amount that is
// not negative; the header holds the year, the month and the code, which is numbered again as
// the header of a new voucher changes. The rules write nothing to the database.
//
// The handlers never let an error out: a step that fails is passed over and the next one runs.
// Look-ups bind the entered text; the reference filters, which travel as text, quote theirs.
#pragma once

#include <memory>
#include <string>

#include "entry/module_state.h"
#include "quota/quota_voucher.h"
#include "suite/general_ref_service.h"
#include "suite/user_define_service.h"
#include "suite/voucher_control.h"

namespace quota {

class QuotaEntryRules {
public:
    QuotaEntryRules(entry::ModuleState& m, QuotaVoucher& voucher);
    ~QuotaEntryRules();  // detaches
    QuotaEntryRules(const QuotaEntryRules&) = delete;
    QuotaEntryRules& operator=(const QuotaEntryRules&) = delete;

    void Attach();
    void Detach();

    // ---- the handlers, in the control's argument order ----
    void BodyBeforeRefer(int row, int col, std::string& value, suite::ReferArgs& args);
    void HeadBeforeRefer(const std::string& key, std::string& value, suite::ReferArgs& args);
    void BodyCellCheck(std::string& value, int& result, int row, int col, suite::ReferArgs& args);
    void HeadCellCheck(std::string& key, std::string& value, int& result, suite::ReferArgs& args);

    // The general reference service of the free-item lists; made on first use unless handed in.
    std::shared_ptr<suite::GeneralRefService> gRefService;

private:
    std::unique_ptr<suite::UserDefineRefService> NewUserDefineService();
    suite::GeneralRefService& RefService();
    suite::Login& Login();
    std::string Today();

    // User-defined items: true when the check ends there (validated by the service, or refused).
    bool UserDefinedCheck(suite::UserDefineRefService* service, const suite::ItemDescriptor& item, bool header,
                          int row, std::string& value, int& result);
    void UserDefinedReference(const suite::ItemDescriptor& item, const std::string& card, std::string& value,
                              suite::ReferArgs& args);
    void FreeItemReference(const std::string& key, std::string& value, suite::ReferArgs& args);
    void DepartmentReference(suite::ReferArgs& args);

    void DepartmentLookUp(int row, std::string& value);
    void IndicatorLookUp(int row, const std::string& key, std::string& value);
    void AmountTest(int row, std::string& value, suite::ReferArgs& args);
    // false when the year was refused (no renumbering then).
    bool YearTest(std::string& value, suite::ReferArgs& args);
    void MonthTest(std::string& value, suite::ReferArgs& args);
    // A new voucher numbered automatically takes the code its header now gives.
    void Renumber();

    entry::ModuleState& m_;
    QuotaVoucher& voucher_;
    suite::VoucherControl& ctl_;
    bool attached_ = false;
};

}  // namespace quota
