/*
 * Keeps the items of each document kind in constant tables and builds from them the template list
 * a voucher control shows, numbering the items in the order their tables are added. The tables are
 * the one place where captions, types, editability and references are set; the builder only copies
 * them. Decimals are given to the control separately, by column key, so those key lists must
 * follow the tables. Names beside stored codes are looked up in the account and written into the
 * XML rows themselves. The toolbar text is made apart from all this, from the pressable keys and
 * two sources of captions.
 */
#include "suite/host/host_voucher_layout.h"

#include <cstdlib>

#include "suite/base/text.h"
#include "suite/db/xml_document.h"
#include "suite/host/host_voucher.h"

namespace suite {
namespace {

// One row of a layout table. An empty `ref` means the item has no reference to pick from. The rows
// hold plain pointers to literals so that the tables can be constexpr.
struct Item {
    const char* key;
    const char* caption;
    char type;  // 'T' text, 'N' number, 'D' date
    bool editable;
    const char* ref;
};

// Items every document shares, in the order they stand.
constexpr Item kMaker[] = {{"cmemo", "备注", 'T', true, ""},
                           {"cmaker", "制单人", 'T', false, ""},
                           {"chandler", "审核人", 'T', false, ""},
                           {"dveridate", "审核日期", 'D', false, ""}};
// Shared by material requisitions, outbounds and receipts. Quantity and pieces can both be typed
// while the rate cannot, because KeepPiecesInStep works out one from the other through it: at rate
// 12, typing 10 pieces gives quantity 120, and typing quantity 60 gives 5 pieces.
constexpr Item kItemColumns[] = {{"cinvcode", "存货编码", 'T', true, "inventory_AA"},
                                 {"cinvname", "存货名称", 'T', false, ""},
                                 {"cinvstd", "规格型号", 'T', false, ""},
                                 {"cinvm_unit", "主计量单位", 'T', false, ""},
                                 {"iquantity", "数量", 'N', true, ""},
                                 {"cinva_unit", "辅计量单位", 'T', false, ""},
                                 {"iinvexchrate", "换算率", 'N', false, ""},
                                 {"inum", "件数", 'N', true, ""},
                                 {"cbatch", "批号", 'T', true, ""}};
// The plan line a line was made from, in the user-defined items the issuing writes back through.
constexpr Item kPlanOrigin[] = {{"cdefine29", "Tavrel单号", 'T', true, ""}, {"cdefine30", "Tavrel单行", 'T', true, ""}};

// A code can be typed and the name beside it cannot: HeadEdited looks the code up and writes the
// name, so the two agree. The same pairing holds in the other header tables.
constexpr Item kRequisitionHead[] = {{"ccode", "单据号", 'T', true, ""},
                                     {"ddate", "日期", 'D', true, ""},
                                     {"cdepcode", "部门编码", 'T', true, "department_aa"},
                                     {"cdepname", "部门", 'T', false, ""},
                                     {"cpersoncode", "业务员编码", 'T', true, "person_aa"},
                                     {"cpersonname", "业务员", 'T', false, ""},
                                     {"cbuscode", "业务号", 'T', false, ""}};
// A requisition names its warehouse line by line, not in the header. LineEdited checks a typed
// code here, and WarehouseProblem asks for one only when it is told that lines go by warehouse.
constexpr Item kRequisitionLines[] = {{"cwhcode", "仓库编码", 'T', true, "warehouse_AA"},
                                      {"cwhname", "仓库", 'T', false, ""},
                                      {"dduedate", "需求日期", 'D', true, ""}};

// The whole outbound moves in one warehouse, so the code stands in the header, where
// WarehouseProblem refuses a blank one.
constexpr Item kOutboundHead[] = {{"ccode", "出库单号", 'T', true, ""},
                                  {"ddate", "出库日期", 'D', true, ""},
                                  {"cwhcode", "仓库编码", 'T', true, "warehouse_AA"},
                                  {"cwhname", "仓库", 'T', false, ""},
                                  {"cdepcode", "部门编码", 'T', true, "department_aa"},
                                  {"cdepname", "部门", 'T', false, ""},
                                  {"cpersoncode", "业务员编码", 'T', true, "person_aa"},
                                  {"cpersonname", "业务员", 'T', false, ""},
                                  {"cbuscode", "业务号", 'T', false, ""}};

// `cordercode` decides which order a typed `iposid` is looked up in, and taking an order line
// writes that line's order code back here.
constexpr Item kReceiptHead[] = {{"ccode", "入库单号", 'T', true, ""},
                                 {"ddate", "入库日期", 'D', true, ""},
                                 {"cwhcode", "仓库编码", 'T', true, "warehouse_AA"},
                                 {"cwhname", "仓库", 'T', false, ""},
                                 {"cordercode", "订单号", 'T', true, ""},
                                 {"cdepcode", "部门编码", 'T', true, "department_aa"},
                                 {"cdepname", "部门", 'T', false, ""},
                                 {"cpersoncode", "业务员编码", 'T', true, "person_aa"},
                                 {"cpersonname", "业务员", 'T', false, ""}};
// A person types the line's number within the order, but the cell then holds the order line's key,
// which ReceiptBeyondOrder adds quantities up by.
constexpr Item kReceiptLines[] = {{"iposid", "采购订单行", 'N', true, "PurchaseOrderLine"}};

// Lists its own memo and maker items instead of adding kMaker, because its verifier and verifying
// date have other keys, `cverifier` and `cauditdate`.
constexpr Item kPurchaseHead[] = {{"ccode", "单据号", 'T', true, ""},
                                  {"ddate", "日期", 'D', true, ""},
                                  {"cdepcode", "部门编码", 'T', true, "department_aa"},
                                  {"cdepname", "部门", 'T', false, ""},
                                  {"cptcode", "采购类型编码", 'T', true, ""},
                                  {"cbustype", "业务类型", 'T', true, ""},
                                  {"cmemo", "备注", 'T', true, ""},
                                  {"cmaker", "制单人", 'T', false, ""},
                                  {"cverifier", "审核人", 'T', false, ""},
                                  {"cauditdate", "审核日期", 'D', false, ""},
                                  {"ccloser", "关闭人", 'T', false, ""}};
// Quantity and pieces have keys of their own here, `fquantity` and `fnum`. There is no rate
// column, and KeepPiecesInStep does nothing without a rate, so neither figure is worked out from
// the other.
constexpr Item kPurchaseLines[] = {{"cinvcode", "存货编码", 'T', true, "inventory_AA"},
                                   {"cinvname", "存货名称", 'T', false, ""},
                                   {"cinvstd", "规格型号", 'T', false, ""},
                                   {"cinvm_unit", "主计量单位", 'T', false, ""},
                                   {"fquantity", "数量", 'N', true, ""},
                                   {"fnum", "件数", 'N', true, ""},
                                   {"cunitname", "辅计量单位", 'T', false, ""},
                                   {"funitprice", "单价", 'N', true, ""},
                                   {"drequirdate", "需求日期", 'D', true, ""},
                                   {"darrivedate", "建议订货日期", 'D', true, ""},
                                   {"cvencode", "供应商编码", 'T', true, ""},
                                   {"cdepcodeexec", "执行部门", 'T', true, ""},
                                   {"cpersoncodeexec", "执行业务员", 'T', true, ""},
                                   {"ireceivedqty", "累计入库数量", 'N', false, ""},
                                   {"cbcloser", "行关闭人", 'T', false, ""}};

// Nothing in an order's header or lines can be typed. The line checks rely on orders being made
// from requisitions and pass them over.
constexpr Item kOrderHead[] = {{"ccode", "订单号", 'T', false, ""}, {"ddate", "订单日期", 'D', false, ""}};
constexpr Item kOrderLines[] = {{"autoid", "订单行", 'N', false, ""},
                                {"cinvcode", "存货编码", 'T', false, ""},
                                {"cinvname", "存货名称", 'T', false, ""},
                                {"cinvstd", "规格型号", 'T', false, ""},
                                {"cinvm_unit", "主计量单位", 'T', false, ""},
                                {"iquantity", "订货数量", 'N', false, ""},
                                {"ireceivedqty", "累计入库数量", 'N', false, ""},
                                {"cappcode", "请购单号", 'T', false, ""}};

// Collects the tables of one document into a single list; the order of the Add calls is the order
// of the items.
struct Layout {
    std::vector<TemplateItem> items;

    // The array's length is taken from its type, so a table can grow without a count to keep
    // beside it. Section 0 is the header and section 1 the lines.
    template <size_t N>
    Layout& Add(int section, const Item (&items_)[N]) {
        for (const Item& i : items_) {
            TemplateItem t;
            t.section = section;
            t.key = i.key;
            t.caption = i.caption;
            t.dataType = i.type;
            t.editable = i.editable;
            t.refId = i.ref;
            // Read before the push, so numbering starts at 1, and it runs on from header to lines.
            // A material requisition has 7 + 4 header items, so its first line column, `cinvcode`,
            // gets 12 and its last gets 25.
            t.order = static_cast<int>(items.size()) + 1;
            items.push_back(std::move(t));
        }
        return *this;
    }
};

// The quantity keys of all the kinds together; no kind has both `iquantity` and `fquantity`. A
// quantity column added to a table under a new key must be added here too, or it is not given the
// account's decimals.
constexpr const char* kQuantities[] = {"iquantity", "fquantity", "ireceivedqty"};
constexpr const char* kPieces[] = {"inum", "fnum"};

// Leaves the name as it stands when the code is blank or finds no row. The code is bound to the
// statement's single `?`, so `sql` must take exactly one value and select the name first.
void SetName(Connection& conn, pugi::xml_node row, const char* codeKey, const char* nameKey, const char* sql) {
    const std::string code = Trim(AttributeText(row, codeKey));
    if (code.empty()) return;
    auto name = conn.Scalar(sql, {code});
    if (name) SetAttribute(row, nameKey, name->Text());
}

struct ToolbarCaption {
    const char* key;
    const char* caption;
};
// Only a lookup from key to caption: the order of the buttons comes from the caller's keys, not
// from this table.
constexpr ToolbarCaption kToolbarCaptions[] = {
    {"tlbAdd", "增加"},      {"tlbModify", "修改"},     {"tlbSave", "保存"},      {"tlbCancel", "放弃"},
    {"tlbDelete", "删除"},   {"tlbVerify", "审核"},     {"tlbUnVerify", "弃审"},  {"tlbPrint", "打印"},
    {"tlbAddLine", "增行"},  {"tlbDelLine", "删行"},    {"tlbOrder", "生成订单"}, {"tlbMakeVouch", "Tavrel单生单"},
};

}  // namespace

// Each case adds the header tables before the line tables, which the running order numbers depend
// on. A kind without a case here would get an empty list.
std::vector<TemplateItem> HostVoucherLayout(HostVoucherKind kind) {
    Layout l;
    switch (kind) {
        case HostVoucherKind::MaterialRequisition:
            l.Add(0, kRequisitionHead).Add(0, kMaker).Add(1, kItemColumns).Add(1, kRequisitionLines).Add(1, kPlanOrigin);
            break;
        case HostVoucherKind::MaterialOutbound:
            l.Add(0, kOutboundHead).Add(0, kMaker).Add(1, kItemColumns).Add(1, kPlanOrigin);
            break;
        case HostVoucherKind::PurchaseReceipt:
            l.Add(0, kReceiptHead).Add(0, kMaker).Add(1, kItemColumns).Add(1, kReceiptLines);
            break;
        case HostVoucherKind::PurchaseRequisition:
            l.Add(0, kPurchaseHead).Add(1, kPurchaseLines);
            break;
        case HostVoucherKind::PurchaseOrder:
            l.Add(0, kOrderHead).Add(1, kOrderLines);
            break;
    }
    return l.items;
}

// Sets the decimals of line columns only, and passes the same keys whatever the kind, so one call
// serves every layout.
void SetHostVoucherDecimals(const HostDecimals& decimals, VoucherControl& ctl) {
    for (const char* key : kQuantities) ctl.SetDecimals(1, key, decimals.quantities);
    for (const char* key : kPieces) ctl.SetDecimals(1, key, decimals.pieces);
    ctl.SetDecimals(1, "iinvexchrate", decimals.rates);
    ctl.SetDecimals(1, "funitprice", decimals.prices);
}

// Codes are the stored truth and names are only shown, so the names are read afresh from the
// account. Header codes are looked up once, and line codes row by row with several queries each.
void FillShownNames(Connection& conn, pugi::xml_document& head, pugi::xml_document& body) {
    if (pugi::xml_node row = RowAt(head, 0)) {
        SetName(conn, row, "cdepcode", "cdepname", "select cdepname from department where cdepcode=?");
        SetName(conn, row, "cwhcode", "cwhname", "select cwhname from warehouse where cwhcode=?");
        SetName(conn, row, "cpersoncode", "cpersonname", "select cpersonname from person where cpersoncode=?");
    }
    for (pugi::xml_node row : SelectRows(body)) {
        const std::string code = Trim(AttributeText(row, "cinvcode"));
        if (code.empty()) continue;
        // The left join keeps an item whose unit code has no unit record: its name and
        // specification are still filled. The fields are read below by position, so the select
        // list and those three lines must change together.
        Recordset item = conn.Query(
            "select i.cinvname, i.cinvstd, u.ccomunitname from inventory i"
            " left join computationunit u on u.ccomunitcode = i.ccomunitcode where i.cinvcode = ?",
            {code});
        // An item code that is not found ends the work on this row, so its unit and warehouse
        // lookups below are passed over as well.
        if (item.Eof()) continue;
        SetAttribute(row, "cinvname", item.Field(0).Text());
        SetAttribute(row, "cinvstd", item.Field(1).Text());
        SetAttribute(row, "cinvm_unit", item.Field(2).Text());
        // The main unit comes from the item's record, but the second unit comes from the code the
        // line itself carries.
        SetName(conn, row, "cassunit", "cinva_unit", "select ccomunitname from computationunit where ccomunitcode=?");
        // A purchase requisition's pieces are counted in the unit its line names; a line without
        // one has no pieces, shown empty as the stock documents show them, not 0.00.
        SetName(conn, row, "cunitid", "cunitname", "select ccomunitname from computationunit where ccomunitcode=?");
        // Only a zero is blanked: without a unit, "0.00" becomes empty while "3.00" stays. Rows
        // without the attribute are left alone, so none is added to them.
        if (row.attribute("fnum") && Trim(AttributeText(row, "cunitid")).empty() &&
            std::strtod(AttributeText(row, "fnum").c_str(), nullptr) == 0)
            SetAttribute(row, "fnum", "");
        SetName(conn, row, "cwhcode", "cwhname", "select cwhname from warehouse where cwhcode=?");
    }
}

// Keys `tlbAdd` and `x1`, the second with no caption, give "[增加 tlbAdd] [x1]" and a line break. No
// keys give an empty string without the break.
std::string HostToolbarLine(const std::vector<std::string>& keys,
                            const std::vector<std::pair<std::string, std::string>>& customCaptions) {
    std::string line;
    for (const std::string& key : keys) {
        std::string caption;
        for (const ToolbarCaption& c : kToolbarCaptions)
            if (key == c.key) caption = c.caption;
        // Runs after the built-in captions, so a custom caption for the same key replaces the
        // built-in one. Keys are compared exactly, case included.
        for (const auto& [customKey, customCaption] : customCaptions)
            if (key == customKey) caption = customCaption;
        line += (line.empty() ? "" : " ") + ("[" + (caption.empty() ? key : caption + " " + key) + "]");
    }
    return line.empty() ? line : line + "\n";
}

}  // namespace suite
