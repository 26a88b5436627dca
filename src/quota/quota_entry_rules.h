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

#include "entry/voucher_entry_rules.h"
#include "quota/quota_voucher.h"

namespace quota {

class QuotaEntryRules : public entry::VoucherEntryRules {
public:
    QuotaEntryRules(entry::ModuleState& m, QuotaVoucher& voucher);
    ~QuotaEntryRules() override;  // detaches

    void Attach() { AttachEditEvents(); }
    void Detach();

    // ---- the handlers, in the control's argument order ----
    void BodyBeforeRefer(int row, int col, std::string& value, suite::ReferArgs& args) override;
    void HeadBeforeRefer(const std::string& key, std::string& value, suite::ReferArgs& args) override;
    void BodyCellCheck(std::string& value, int& result, int row, int col, suite::ReferArgs& args) override;
    void HeadCellCheck(std::string& key, std::string& value, int& result, suite::ReferArgs& args) override;

private:
    std::string Today();
    void DepartmentReference(suite::ReferArgs& args);

    void DepartmentLookUp(int row, std::string& value);
    void IndicatorLookUp(int row, const std::string& key, std::string& value);
    void AmountTest(int row, std::string& value, suite::ReferArgs& args);
    // false when the year was refused (no renumbering then).
    bool YearTest(std::string& value, suite::ReferArgs& args);
    void MonthTest(std::string& value, suite::ReferArgs& args);
    // A new voucher numbered automatically takes the code its header now gives.
    void Renumber();

    QuotaVoucher& voucher_;
};

}  // namespace quota
