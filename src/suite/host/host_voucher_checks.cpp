// What the stock and purchasing windows hold a document's lines to before they write or verify it:
// every line that names an item or a quantity has a quantity above 0, which the stock it moves, the
// orders it is ordered by and the plan lines it writes back to are counted by.
#include "suite/base/decimal.h"
#include "suite/base/text.h"
#include "suite/db/xml_document.h"
#include "suite/host/host_voucher.h"

namespace suite {

std::string LineQuantityProblem(HostVoucherKind kind, const pugi::xml_document& body) {
    if (kind == HostVoucherKind::PurchaseOrder) return {};  // made only from requisitions' lines
    const char* const column = kind == HostVoucherKind::PurchaseRequisition ? "fquantity" : "iquantity";
    int line = 0;
    for (const pugi::xml_node& row : SelectRows(body)) {
        if (EditProp(row) == kEditDeleted) continue;  // gone from the lines shown
        ++line;
        const std::string quantity = Trim(AttributeText(row, column), " \t");
        const std::string item = Trim(AttributeText(row, "cinvcode"), " \t");
        if (quantity.empty() && item.empty()) continue;  // a line left blank holds nothing
        const std::string where = "第" + std::to_string(line) + "行" + (item.empty() ? "" : " 存货[" + item + "]");
        if (quantity.empty()) return where + " 数量为空";
        const std::optional<Decimal> value = Decimal::Parse(quantity);
        if (!value) return where + " 数量[" + quantity + "]不是数字";
        if (value->Sign() <= 0) return where + " 数量" + value->ToString() + "不大于0";
    }
    return {};
}

}  // namespace suite
