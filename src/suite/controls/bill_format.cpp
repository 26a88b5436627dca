/*
 * Answers the bill-format service locally: initialising succeeds whatever the arguments, the
 * format is one constant string, and both calls are written to the call log.
 */
#include "suite/controls/bill_format.h"

namespace suite {

const char* const LocalBillComponent::kFormat =
    "<BillFormat DateFormat=\"YYYY-MM-DD\" DateSeparator=\"-\" DecimalSymbol=\".\" DigitGrouping=\"\" />";

bool LocalBillComponent::InitBill(const std::string& connString, const std::string& reserved) {
    log_.Append("BillComponent", "InitBill", {connString, reserved}, "true");
    return true;
}

std::string LocalBillComponent::GetBillFormat() {
    log_.Append("BillComponent", "GetBillFormat", {}, kFormat);
    return kFormat;
}

}  // namespace suite
