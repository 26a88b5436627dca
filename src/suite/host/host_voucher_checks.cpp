// What the stock and purchasing windows hold a document to before they write or verify it:
// - every line that names an item or a quantity has a quantity above 0, which the stock it moves,
//   the orders it is ordered by and the plan lines it writes back to are counted by, with no more
//   decimals than the account keeps;
// - a stock document names the warehouse its stock moves in;
// - a receipt brings in no more than its order lines have left to receive.
#include <map>

#include "suite/base/decimal.h"
#include "suite/base/kept_places.h"
#include "suite/base/line_key.h"
#include "suite/base/text.h"
#include "suite/base/typed_number.h"
#include "suite/db/document_line_items.h"
#include "suite/db/document_line_numbers.h"
#include "suite/db/purchase_orders.h"
#include "suite/db/xml_document.h"
#include "suite/host/host_voucher.h"

namespace suite {
namespace {

std::string Cell(const pugi::xml_node& row, const char* column) { return Trim(AttributeText(row, column), " \t"); }

constexpr const char* kNoOrderLine = "不存在, 不能保存: 请重新参照采购订单行!";

// "第2行 存货[0201001]": the line as the person counts the lines shown.
std::string LineWhere(int line, const std::string& item) {
    return "第" + std::to_string(line) + "行" + (item.empty() ? "" : " 存货[" + item + "]");
}

}  // namespace

std::string LineQuantityProblem(HostVoucherKind kind, const pugi::xml_document& body) {
    if (kind == HostVoucherKind::PurchaseOrder) return {};  // made only from requisitions' lines
    const char* const column = InfoOf(kind).quantity;
    int line = 0;
    for (const pugi::xml_node& row : SelectRows(body)) {
        if (EditProp(row) == kEditDeleted) continue;  // gone from the lines shown
        ++line;
        const std::string quantity = Cell(row, column);
        const std::string item = Cell(row, "cinvcode");
        if (quantity.empty() && item.empty()) continue;  // a line left blank holds nothing
        const std::string where = LineWhere(line, item);
        if (quantity.empty()) return where + " 数量为空";
        const std::optional<Decimal> value = ParseTypedNumber(quantity);
        if (!value) return where + " 数量[" + quantity + "]不是数字";
        if (value->Sign() <= 0) return where + " 数量" + value->ToString() + "不大于0";
    }
    return {};
}

std::string LinePlacesProblem(HostVoucherKind kind, const pugi::xml_document& body, int places) {
    if (kind == HostVoucherKind::PurchaseOrder) return {};
    const char* const column = InfoOf(kind).quantity;
    int line = 0;
    for (const pugi::xml_node& row : SelectRows(body)) {
        const std::string mark = EditProp(row);
        if (mark == kEditDeleted) continue;
        ++line;
        if (mark != kEditAdded && mark != kEditModified) continue;
        const std::string quantity = Cell(row, column);
        const std::optional<Decimal> value = ParseTypedNumber(quantity);
        if (!value) continue;  // told by LineQuantityProblem
        if (const std::string fault = PlacesFault(*value, places, "数量"); !fault.empty())
            return LineWhere(line, Cell(row, "cinvcode")) + " 数量[" + quantity + "]" + fault;
    }
    return {};
}

std::string WarehouseProblem(HostVoucherKind kind, const pugi::xml_document& head, const pugi::xml_document& body,
                             bool linesByWarehouse) {
    if (kind == HostVoucherKind::PurchaseReceipt || kind == HostVoucherKind::MaterialOutbound) {
        const pugi::xml_node row = RowAt(head, 0);
        return row && !Cell(row, "cwhcode").empty() ? std::string() : "表头 仓库编码为空";
    }
    if (kind != HostVoucherKind::MaterialRequisition || !linesByWarehouse) return {};
    int line = 0;
    for (const pugi::xml_node& row : SelectRows(body)) {
        if (EditProp(row) == kEditDeleted) continue;
        ++line;
        const std::string item = Cell(row, "cinvcode");
        if (!item.empty() && Cell(row, "cwhcode").empty()) return LineWhere(line, item) + " 仓库编码为空";
    }
    return {};
}

std::string ReceiptBeyondOrder(Connection& conn, const pugi::xml_document& head, const pugi::xml_document& body) {
    const pugi::xml_node headRow = RowAt(head, 0);
    // A new document has no id yet: every stored receipt line counts.
    const long long id = LineKey(headRow ? Cell(headRow, "id") : std::string()).value_or(-1);
    // What this document's shown lines take of each order line, in the order they stand, added up
    // by the line's number however each line typed it.
    std::map<long long, Decimal> taken;
    int line = 0;
    for (const pugi::xml_node& row : SelectRows(body)) {
        if (EditProp(row) == kEditDeleted) continue;
        ++line;
        const std::string typed = Cell(row, "iposid");
        if (typed.empty()) continue;
        const std::optional<long long> orderLine = LineKey(typed);
        // Named by its number within its order, as the line shows it.
        const std::optional<LineNumber> number =
            orderLine ? NumberOfLine(conn, NumberedDocument::PurchaseOrder, *orderLine) : std::nullopt;
        const std::string where = LineWhere(line, Cell(row, "cinvcode")) + " 采购订单行[" +
                                  (number ? std::to_string(number->number) : typed) + "]";
        const std::optional<OrderLine> left = orderLine ? OrderLineLeft(conn, *orderLine, id) : std::nullopt;
        if (!left) return where + kNoOrderLine;
        // The line receives its order line's item: its quantity is counted against that line.
        if (const std::string problem =
                LineItemProblem(conn, NumberedDocument::PurchaseOrder, *orderLine, Cell(row, "cinvcode"));
            !problem.empty())
            return LineWhere(line, Cell(row, "cinvcode")) + " " + problem + ", 不能保存: 请重新参照采购订单行!";
        const std::string text = Cell(row, "iquantity");
        const std::optional<Decimal> read = text.empty() ? std::optional<Decimal>(Decimal()) : ParseTypedNumber(text);
        if (!read) return where + " 数量[" + text + "]不是数字";
        const Decimal quantity = *read;
        Decimal& before = taken[*orderLine];
        const Decimal remaining = left->remaining - before;
        before += quantity;
        if (quantity > remaining)
            return where + " 入库量" + quantity.ToString() + " > 采购订单" + left->orderCode + "未入库量" +
                   remaining.ToString() + ", 不能保存: 入库量不能超过订单未入库量!";
    }
    return {};
}

}  // namespace suite
