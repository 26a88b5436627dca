// Purchase receipts reach the plan lines only through the receipt procedure: at verify and
// unverify when the host's option "ST" 246 is "TRUE" (at save otherwise, and at delete always).
#include "db/option_registry.h"
#include "db/procedures_receipt.h"
#include "entry/text.h"
#include "entry/xml_rows.h"
#include "issue/callback_steps.h"
#include "issue/values.h"
#include "suite/db/receipt_timing.h"
#include "suite/db/xml_document.h"

namespace issue {

void CallUpdateMater(HostReads& reads, const std::string& cinvcode, int direction, const std::string& quantity,
                     const std::string& autoid, const std::string& cwhcode) {
    // A line without a quantity brings nothing in; taking back undoes what was recorded, whatever
    // the line says now. A quantity that is no number is named.
    if (direction == 1 && entry::Trim(quantity).empty()) return;
    const suite::Decimal amount = direction == 1 ? LineQuantity(quantity) : suite::Decimal();
    const int whMode = reads.Options().byWarehouse ? 1 : 0;
    db::P_WD_XJ_UpdateMater(reads.Host(), cinvcode, direction, amount, WholeNumber(autoid), cwhcode, whMode);
}

void ReceiptAtVerify(HostReads& reads, const pugi::xml_document& head, const pugi::xml_document& body,
                     int direction) {
    if (entry::GetRowValue(head, "cvouchtype") != kReceiptVouchType) return;
    if (suite::ReceiptTimingOf(reads.Options().receiptTiming) != suite::ReceiptTiming::AtVerify) return;
    const std::string warehouse = entry::GetRowValue(head, "cwhcode");
    for (const pugi::xml_node& row : suite::SelectRows(body))
        CallUpdateMater(reads, suite::AttributeText(row, "cinvcode"), direction, suite::AttributeText(row, "iquantity"),
                        suite::AttributeText(row, "autoid"), warehouse);
}

}  // namespace issue
