/*
 * Turns the stored option into a timing; a missing row, a NULL and a blank text all end in the
 * same default, AtVerify.
 */
#include "suite/db/receipt_timing.h"

#include "suite/base/error.h"
#include "suite/base/text.h"

namespace suite {

ReceiptTiming ReceiptTimingOf(const std::string& text) {
    const std::string value = Upper(Trim(text, " \t"));
    if (value.empty() || value == "TRUE") return ReceiptTiming::AtVerify;
    if (value == "FALSE") return ReceiptTiming::AtSave;
    // The message shows the text in its stored letter case, not the upper-cased copy compared
    // above.
    throw Error(13, "库存选项[246 采购入库单审核时更新Tavrel占用量]的值[" + Trim(text, " \t") +
                        "]不是 TRUE 或 FALSE: 请在库存选项中重新设置");
}

ReceiptTiming ReadReceiptTiming(Connection& conn) {
    auto value = conn.Scalar("select cvalue from accinformation where csysid = 'ST' and cid = '246'");
    return ReceiptTimingOf(value && !value->IsNull() ? value->Text() : std::string());
}

}  // namespace suite
