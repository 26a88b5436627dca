// A person's edits of a stock document: the quantity and the pieces (inum) stay tied by the line's
// rate, and a typed item code fills the item's name and units, so that what the module writes back
// from the document adds pieces that match the quantities; a receipt line given an order line takes
// the order's item and quantity; a typed order line or plan line is kept as the key of the line it
// names within the document beside it; a typed department, warehouse or person code shows its
// name, in the header and a requisition line's warehouse alike.
#include <strings.h>

#include <exception>
#include <map>

#include "suite/base/error.h"
#include "suite/base/line_key.h"
#include "suite/base/text.h"
#include "suite/base/typed_number.h"
#include "suite/host/host_voucher.h"
#include "suite/db/document_line_numbers.h"
#include "suite/db/purchase_orders.h"
#include "suite/db/typed_item.h"

namespace suite {
namespace {

// "第2行 数量": a cell as a refusal names it.
std::string CellWhere(const VoucherControl& ctl, int row, const std::string& key) {
    return "第" + std::to_string(row) + "行 " + ctl.CaptionOf(1, key);
}

// A cell the line does not have (a stored requisition's lines carry no rate), or an empty one,
// holds no number; any other text is read whole by the one rule of typed numbers, and one that is
// no number is refused naming the cell and its text.
std::optional<Decimal> CellNumber(const VoucherControl& ctl, int row, const std::string& key) {
    if (!ctl.HasItem(1, key)) return std::nullopt;
    const std::string text = ctl.bodyText(row, key);
    if (Trim(text, " \t").empty()) return std::nullopt;
    return TypedNumberValue(text, CellWhere(ctl, row, key));
}

// quantity = pieces x rate; a line without a rate, or a document without pieces, has nothing to
// keep in step.
void KeepPiecesInStep(VoucherControl& ctl, HostVoucherKind kind, int row, bool quantityEdited) {
    const char* const quantityKey = InfoOf(kind).quantity;
    const char* const piecesKey = InfoOf(kind).pieces;
    if (!*piecesKey || !ctl.HasItem(1, quantityKey) || !ctl.HasItem(1, piecesKey)) return;
    const std::optional<Decimal> rate = CellNumber(ctl, row, "iinvexchrate");
    if (!rate || rate->IsZero()) return;
    if (quantityEdited) {
        if (const std::optional<Decimal> quantity = CellNumber(ctl, row, quantityKey))
            ctl.SetBodyText(row, piecesKey, quantity->Divide(*rate));
    } else if (const std::optional<Decimal> pieces = CellNumber(ctl, row, piecesKey)) {
        ctl.SetBodyText(row, quantityKey, *pieces * *rate);
    }
}

constexpr const char* kItemCells[] = {"cinvname", "cinvstd", "cinvm_unit", "cassunit", "cinva_unit", "iinvexchrate"};

// Answers why the text names no item; fills the line's cells of the item, those the line has.
std::string FillItem(VoucherControl& ctl, HostVoucherKind kind, Connection& conn, int row, std::string& value) {
    const std::string text = Trim(value, " ");
    if (text.empty()) {
        for (const char* cell : kItemCells)
            if (ctl.HasItem(1, cell)) ctl.SetBodyText(row, cell, "");
        return {};
    }
    const NamedItem named = ItemNamedBy(conn, text);
    if (!named.refusal.empty()) return named.refusal;
    Recordset rs = conn.Query(
        "select i.cinvcode, i.cinvname, i.cinvstd, u1.ccomunitname, i.cstcomunitcode, u2.ccomunitname,"
        " u2.ichangrate from inventory i"
        " left join computationunit u1 on u1.ccomunitcode = i.ccomunitcode"
        " left join computationunit u2 on u2.ccomunitcode = i.cstcomunitcode"
        " where i.cinvcode = ?",
        {named.code});
    if (named.code.empty() || rs.Eof()) return "存货[" + text + "]不存在!";
    value = rs.Field(0).Text();
    for (int i = 0; i < 6; ++i)
        if (ctl.HasItem(1, kItemCells[i])) ctl.SetBodyText(row, kItemCells[i], rs.Field(i + 1));
    // Pieces counted in the unit of the item replaced mean nothing for this one: an item without
    // a second unit has none, one with a rate has them anew from the quantity.
    const char* const piecesKey = InfoOf(kind).pieces;
    if (*piecesKey && ctl.HasItem(1, piecesKey) && (rs.Field(6).IsNull() || rs.Field(6).DecOrZero().IsZero()))
        ctl.SetBodyText(row, piecesKey, "");
    KeepPiecesInStep(ctl, kind, row, true);
    return {};
}

struct NamedCode {
    const char* key;
    const char* name;
    const char* what;
    const char* sql;
};
constexpr NamedCode kNamedCodes[] = {
    {"cdepcode", "cdepname", "部门", "select cdepname from department where cdepcode=?"},
    {"cwhcode", "cwhname", "仓库", "select cwhname from warehouse where cwhcode=?"},
    {"cpersoncode", "cpersonname", "业务员", "select cpersonname from person where cpersoncode=?"},
};

const NamedCode* NamedCodeOf(const std::string& key) {
    for (const NamedCode& c : kNamedCodes)
        if (strcasecmp(key.c_str(), c.key) == 0) return &c;
    return nullptr;
}

// Answers why the typed text names none; trims the code in `value` and gives its name in `name`
// (a blank text names nothing and is no refusal).
std::string LookUpCode(Connection& conn, const NamedCode& c, std::string& value, std::string& name) {
    name.clear();
    const size_t first = value.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    const std::string code = value.substr(first, value.find_last_not_of(' ') + 1 - first);
    auto found = conn.Scalar(c.sql, {code});
    if (!found) return std::string(c.what) + "[" + code + "]不存在!";
    value = code;
    name = found->Text();
    return {};
}

}  // namespace

std::map<long long, Decimal> HostVoucherWindow::OrderLinesTakenBesides(int row) const {
    std::map<long long, Decimal> taken;
    for (int other = 1; other <= ctlVoucher.BodyRowCount(); ++other) {
        if (other == row) continue;
        if (const std::optional<long long> orderLine = LineKey(ctlVoucher.bodyText(other, "iposid")))
            taken[*orderLine] +=
                TypedNumberValue(ctlVoucher.bodyText(other, "iquantity"), CellWhere(ctlVoucher, other, "iquantity"));
    }
    return taken;
}

std::string HostVoucherWindow::TakeOrderLine(int row, std::string& value, bool picked) {
    const std::string typed = Trim(value, " ");
    if (typed.empty()) return {};
    // A typed number is the line's within the order beside it; the picker hands the line's key.
    std::optional<long long> id = LineKey(typed);
    if (!picked) {
        const TypedLine named =
            LineByNumber(*cnn_, NumberedDocument::PurchaseOrder, ctlVoucher.headerText("cordercode"), typed);
        if (!named.refusal.empty()) return named.refusal;
        id = named.key;
    }
    const long long receipt = LineKey(DocumentId()).value_or(-1);
    std::optional<OrderLine> line = id ? OrderLineLeft(*cnn_, *id, receipt) : std::nullopt;
    const std::optional<LineNumber> number = id ? NumberOfLine(*cnn_, NumberedDocument::PurchaseOrder, *id) : std::nullopt;
    const std::string shown = "采购订单行[" + (number ? std::to_string(number->number) : typed) + "]";
    if (!line || line->remaining.Sign() <= 0) return shown + "不存在或已全部入库!";
    const Decimal left = line->remaining - OrderLinesTakenBesides(row)[*id];
    if (left.Sign() <= 0) return shown + "的未入库量" + line->remaining.ToString() + "已由本单其他行全部入库!";
    std::string item = line->itemCode;
    std::string refusal = FillItem(ctlVoucher, kind_, *cnn_, row, item);
    if (!refusal.empty()) return refusal;
    value = std::to_string(*id);
    ctlVoucher.SetBodyText(row, "cinvcode", item);
    ctlVoucher.SetBodyText(row, "iquantity", left);
    KeepPiecesInStep(ctlVoucher, kind_, row, true);
    ctlVoucher.SetHeaderText("cordercode", line->orderCode);
    return {};
}

void HostVoucherWindow::BeforeLineRefer(int line, int column, ReferArgs& args) {
    if (kind_ != HostVoucherKind::PurchaseReceipt || column < 1 ||
        strcasecmp(ctlVoucher.BodyColumnKey(column).c_str(), "iposid") != 0)
        return;
    // The lines of the order the receipt names, if it names one; those the receipt's other lines
    // already take in full are not offered. Both are keys read from the account, never typed text.
    std::string filter;
    if (const std::optional<long long> order =
            DocumentIdOf(*cnn_, NumberedDocument::PurchaseOrder, ctlVoucher.headerText("cordercode")))
        filter = "poid = " + std::to_string(*order);
    const long long receipt = LineKey(DocumentId()).value_or(-1);
    std::string full;
    for (const auto& [orderLine, taken] : OrderLinesTakenBesides(line)) {
        const std::optional<OrderLine> left = OrderLineLeft(*cnn_, orderLine, receipt);
        if (left && left->remaining <= taken) full += (full.empty() ? "" : ",") + std::to_string(orderLine);
    }
    if (!full.empty()) filter += (filter.empty() ? "" : " and ") + std::string("id not in (") + full + ")";
    args.filter = filter;
}

void HostVoucherWindow::LineEdited(std::string& value, int& result, int row, int column, bool picked) {
    if (column < 1) return;  // an item the layout does not show: nothing depends on it
    const std::string key = ctlVoucher.BodyColumnKey(column);
    auto is = [&](const char* name) { return strcasecmp(key.c_str(), name) == 0; };
    try {
        if (is("cinvcode") || (is("iposid") && kind_ == HostVoucherKind::PurchaseReceipt) || is("cdefine29") ||
            is("cdefine30")) {
            const std::string refusal = is("cinvcode")    ? FillItem(ctlVoucher, kind_, *cnn_, row, value)
                                        : is("cdefine29") ? TakePlanCode(row, value)
                                        : is("cdefine30") ? TakePlanLine(row, value)
                                                          : TakeOrderLine(row, value, picked);
            if (refusal.empty()) {
                if (is("cinvcode")) DropLinksOfAnotherItem(row, value);
                return;
            }
            result = 0;  // the cell keeps what it had
            Show(refusal);
        } else if (is("cwhcode")) {
            // A requisition line's warehouse, checked and named as the header's is.
            std::string name;
            if (const std::string refusal = LookUpCode(*cnn_, *NamedCodeOf(key), value, name); !refusal.empty()) {
                result = 0;
                Show(refusal);
            } else if (ctlVoucher.HasItem(1, "cwhname")) {
                ctlVoucher.SetBodyText(row, "cwhname", name);
            }
        } else if (is(InfoOf(kind_).quantity) || (*InfoOf(kind_).pieces && is(InfoOf(kind_).pieces))) {
            KeepPiecesInStep(ctlVoucher, kind_, row, is(InfoOf(kind_).quantity));
        }
    } catch (const std::exception& e) {
        Show(e.what());
    }
}

void HostVoucherWindow::HeadEdited(const std::string& key, std::string& value, int& result) {
    try {
        if (strcasecmp(key.c_str(), "cordercode") == 0 && kind_ == HostVoucherKind::PurchaseReceipt) {
            if (const std::string refusal = TakeOrderCode(value); !refusal.empty()) {
                result = 0;
                Show(refusal);
            }
            return;
        }
        const NamedCode* c = NamedCodeOf(key);
        if (!c) return;
        std::string name;
        if (const std::string refusal = LookUpCode(*cnn_, *c, value, name); !refusal.empty()) {
            result = 0;  // the item keeps what it had
            Show(refusal);
            return;
        }
        for (const TemplateItem& item : ctlVoucher.Template())
            if (item.section == 0 && strcasecmp(item.key.c_str(), c->name) == 0) ctlVoucher.SetHeaderText(c->name, name);
    } catch (const std::exception& e) {
        Show(e.what());
    }
}

}  // namespace suite
