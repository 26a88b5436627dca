// Documents of the host windows and their tables. Document columns are lower case whatever the
// table's spelling (the purchasing tables are mixed case), so the callbacks read "id", "ccode",
// "ivtid" and "autoid" on every kind.
#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <set>

#include "suite/base/check.h"
#include "suite/host/host_voucher.h"
#include "suite/base/line_key.h"
#include "suite/base/text.h"
#include "suite/base/typed_number.h"
#include "suite/db/xml_document.h"
#include "suite/db/purchase_orders.h"
#include "suite/db/requisition_codes.h"
#include "suite/db/requisition_received.h"
#include "suite/db/table_lock_key.h"
#include "suite/host/host_voucher_layout.h"

namespace suite {
namespace {

// Items the module's fill writes into a new document, beyond the tables' own columns.
const std::vector<std::string>& FillHeadItems() {
    // Built on the first call and shared by later ones. The names are lower case because
    // DocumentFields compares them with lower-cased column names.
    static const std::vector<std::string> items = [] {
        std::vector<std::string> v = {"ddate",      "citemcode",   "cname",      "citem_class", "citemcname",
                                      "cdepcode",   "cdepname",    "cpersoncode", "cpersonname", "cpacode",
                                      "cpayname",   "cexch_name",  "cexch_code", "iexchrate",   "cbuscode",
                                      "cmaker",     "darvdate",    "dnmaketime", "crdcode",     "crdname",
                                      "cmodifyperson", "vt_id"};
        for (int i = 1; i <= 16; ++i) v.push_back("cdefine" + std::to_string(i));
        return v;
    }();
    return items;
}

const std::vector<std::string>& FillLineItems() {
    static const std::vector<std::string> items = [] {
        std::vector<std::string> v = {"id",        "cinvcode",   "cinvaddcode", "cinvname",    "cinvstd",
                                      "cinvm_unit", "cassunit",  "cinva_unit",  "cinvccode",   "cbatch",
                                      "inum",      "iquantity",  "dduedate",    "iinvexchrate", "cwhcode",
                                      "cwhname",   "cmassunit",  "citem_class", "citemcname",  "citemcode",
                                      "cname"};
        for (int i = 1; i <= 10; ++i) v.push_back("cfree" + std::to_string(i));
        for (int i = 1; i <= 16; ++i) v.push_back("cinvdefine" + std::to_string(i));
        // The lines carry cdefine22 to cdefine37 and the head cdefine1 to cdefine16, so the two
        // ranges never share a name.
        for (int i = 22; i <= 37; ++i) v.push_back("cdefine" + std::to_string(i));
        return v;
    }();
    return items;
}

std::vector<FieldInfo> TableFields(Connection& conn, const std::string& table) {
    // The condition is never true, so no row is read, yet the result still describes the table's
    // columns and their declared types.
    return conn.Query("select * from " + table + " where 0=1").Fields();
}

// The table's columns in lower case, then the extra items it lacks, then editprop.
std::vector<FieldInfo> DocumentFields(Connection& conn, const std::string& table,
                                      const std::vector<std::string>& extras) {
    std::vector<FieldInfo> fields = TableFields(conn, table);
    std::set<std::string> seen;
    for (FieldInfo& f : fields) {
        f.name = Lower(f.name);
        seen.insert(f.name);
    }
    for (const std::string& name : extras) {
        // The insert fails for a name the table already has and for a repeated extra alike, so a
        // table column keeps its own type and position and no name is added twice.
        if (!seen.insert(name).second) continue;
        FieldInfo f;
        f.name = name;
        f.type = adVarWChar;
        fields.push_back(f);
    }
    FieldInfo mark;
    mark.name = kEditProp;
    mark.type = adVarWChar;
    fields.push_back(mark);
    return fields;
}

// Renames every column of a saved row set to lower case, in the rows and in the schema.
void LowerCaseColumns(pugi::xml_document& doc) {
    // Schema and rows have to be renamed together: XML names are case-sensitive, and a row
    // attribute spelled otherwise than its schema entry would no longer match it.
    for (pugi::xml_node n : SelectNodes(doc, "//s:AttributeType")) {
        pugi::xml_attribute a = n.attribute("name");
        if (a) a.set_value(Lower(a.value()).c_str());
    }
    for (pugi::xml_node row : SelectRows(doc))
        for (pugi::xml_attribute a : row.attributes()) a.set_name(Lower(a.name()).c_str());
}

// Matches without regard to case, because table columns may be mixed case while the document's are
// lower case. A missing attribute comes back as an empty handle that tests false, which lets
// callers tell "not in the document" from "present but blank".
pugi::xml_attribute FindAttribute(const pugi::xml_node& row, const std::string& name) {
    for (pugi::xml_attribute a : row.attributes())
        if (strcasecmp(a.name(), name.c_str()) == 0) return a;
    return {};
}

// How a document's text is stored in a column of this declared type: a text column keeps its
// blanks, a date, flag or number is read without them, a number by the one rule of typed numbers
// ("1,250.50" is stored as 1250.50), as the save's checks read it.
Param ColumnValue(const FieldInfo& field, const std::string& stored) {
    const std::string text = Trim(stored, " \t");
    // Blank input becomes null for every type, text columns included: a cell holding two spaces is
    // stored as null, not as two spaces.
    if (text.empty()) return Null{};
    const std::string& type = field.declType;
    if (type.rfind("DATE", 0) == 0) return CanonicalDateText(text);
    if (type == "BOOLEAN") {
        const std::string t = Lower(text);
        // Any text outside these four spellings, such as "no" or "2", is stored as 0 rather than
        // refused.
        return static_cast<long long>(t == "true" || t == "1" || t == "-1" || t == "是" ? 1 : 0);
    }
    if (type == "INTEGER" || type == "NUMERIC") return PlainTypedNumber(text);
    return stored;
}

// Walks the table's columns, not the row's attributes, so items that exist only in the document,
// such as editprop, never reach the SQL. A column the row lacks is left out of the statement; one
// present but blank is written as null. Names, marks and parameters grow together and must stay in
// the same order.
void Insert(Connection& conn, const std::string& table, const std::vector<FieldInfo>& fields,
            const pugi::xml_node& row) {
    std::string columns, marks;
    Params params;
    for (const FieldInfo& f : fields) {
        pugi::xml_attribute a = FindAttribute(row, f.name);
        if (!a) continue;
        columns += (columns.empty() ? "" : ",") + f.name;
        marks += marks.empty() ? "?" : ",?";
        params.push_back(ColumnValue(f, a.value()));
    }
    conn.Execute("insert into " + table + " (" + columns + ") values (" + marks + ")", params);
}

// Writes just the columns the row carries, so a column missing from the document keeps its stored
// value, while one present but blank is overwritten with null. The key column is skipped, so an
// edited row cannot move to another key.
void Update(Connection& conn, const std::string& table, const std::vector<FieldInfo>& fields,
            const pugi::xml_node& row, const std::string& key, long long keyValue) {
    std::string sets;
    Params params;
    for (const FieldInfo& f : fields) {
        if (strcasecmp(f.name.c_str(), key.c_str()) == 0) continue;
        pugi::xml_attribute a = FindAttribute(row, f.name);
        if (!a) continue;
        sets += (sets.empty() ? "" : ",") + f.name + "=?";
        params.push_back(ColumnValue(f, a.value()));
    }
    // With no column to set, the statement would have an empty set list and be invalid SQL.
    if (sets.empty()) return;
    // The key goes in last because its mark stands in the where clause, after all the marks of the
    // set list.
    params.emplace_back(std::in_place_type<long long>, keyValue);
    conn.Execute("update " + table + " set " + sets + " where " + key + "=?", params);
}

// Gives 1 for an empty table, and 8 when the largest key is 7, whatever gaps lie below. The number
// is read, not reserved: it is taken only once the row is inserted, so each call has to be
// followed by its insert before the next one. WriteHostDocuments takes its lock before calling
// this.
long long NextKey(Connection& conn, const std::string& table, const std::string& key) {
    return conn.Scalar("select coalesce(max(" + key + "), 0) + 1 from " + table)->Int();
}

// For keys that choose the row to be changed or deleted: text that is no key raises a type
// mismatch instead of letting the statement run with a substitute.
long long KeyOf(const std::string& text) {
    const std::optional<long long> key = LineKey(text);
    if (!key) throw Error(13, "类型不匹配: " + text);
    return *key;
}

// The requisition lines a stored purchase receipt was received against; none for other kinds.
std::vector<long long> ReceivedBefore(Connection& conn, HostVoucherKind kind, long long id) {
    // Has to be asked before the receipt's lines are changed or deleted, since afterwards the
    // links they held can no longer be read.
    if (kind != HostVoucherKind::PurchaseReceipt) return {};
    return ReceivedRequisitionLines(conn, id);
}

// A new document's code. A purchase requisition takes the requisitions' one counter, which the
// balance's generation takes too; the stock documents number by their key.
std::string NewCode(Connection& conn, HostVoucherKind kind, long long id) {
    if (kind == HostVoucherKind::PurchaseRequisition) return TakeRequisitionCode(conn);
    char code[24];
    // Pads to ten digits, so key 42 becomes 0000000042. A longer key is not cut, and the buffer
    // holds the longest 64-bit number.
    std::snprintf(code, sizeof code, "%010lld", id);
    return code;
}

// A purchase requisition's code, typed or kept, is no other requisition's: deleting or following
// one must never reach the other's plan lines.
void RefuseCodeOfAnother(Connection& conn, HostVoucherKind kind, const pugi::xml_node& headRow, long long id) {
    if (kind != HostVoucherKind::PurchaseRequisition) return;
    const std::string code = Trim(AttributeText(headRow, "ccode"), " \t");
    if (RequisitionBearingCode(conn, code, id))
        throw Error(-1, "单据号[" + code + "]已被另一张请购单使用, 请换一个单据号 (清空单据号则自动编号)");
}

}  // namespace

void RecountReceiptReceived(Connection& conn, HostVoucherKind kind, long long id, std::vector<long long> before) {
    if (kind != HostVoucherKind::PurchaseReceipt) return;
    for (long long line : ReceivedRequisitionLines(conn, id))
        if (std::find(before.begin(), before.end(), line) == before.end()) before.push_back(line);
    RecountReceived(conn, before);
}

// Replaces whatever both documents held with ones built from the tables' current columns plus the
// fill items. No key is taken here; WriteHostDocuments assigns it when it finds the head's id
// blank.
void NewHostDocuments(Connection& conn, HostVoucherKind kind, pugi::xml_document& head, pugi::xml_document& body) {
    const HostVoucherInfo& info = InfoOf(kind);
    head.reset();
    body.reset();
    CreateVoucherDocument(head, DocumentFields(conn, info.headTable, FillHeadItems()));
    CreateVoucherDocument(body, DocumentFields(conn, info.lineTable, FillLineItems()));
}

// Purchase orders come through their own loader, the other kinds straight from their tables; both
// paths end with lower-case names, empty edit marks and shown names filled in. False means no such
// document, and for the table-read kinds the caller's documents are then left untouched, since
// they are reset only after the head is found.
bool LoadHostDocuments(Connection& conn, HostVoucherKind kind, long long id, pugi::xml_document& head,
                       pugi::xml_document& body) {
    if (kind == HostVoucherKind::PurchaseOrder) {
        if (!LoadPurchaseOrder(conn, id, head, body)) return false;
        LowerCaseColumns(head);
        LowerCaseColumns(body);
        for (pugi::xml_document* doc : {&head, &body})
            for (pugi::xml_node row : SelectRows(*doc)) SetEditProp(row, "");
        FillShownNames(conn, head, body);
        return true;
    }
    const HostVoucherInfo& info = InfoOf(kind);
    std::string sql = std::string("select * from ") + info.headTable + " where " + info.headKey + "=?";
    Params params{id};
    // Kinds that carry a type code are also filtered by it, so an id belonging to a document of
    // another type in the same table counts as not found.
    if (*info.cvouchtype) {
        sql += " and cvouchtype=?";
        params.push_back(std::string(info.cvouchtype));
    }
    Recordset h = conn.Query(sql, params);
    if (h.IsEmpty()) return false;
    Recordset b = conn.Query(std::string("select * from ") + info.lineTable + " where " + info.headKey + "=? order by " +
                                 info.lineKey,
                             {id});
    head.reset();
    body.reset();
    SaveRecordset(h, head);
    SaveRecordset(b, body);
    LowerCaseColumns(head);
    LowerCaseColumns(body);
    // The purchasing window hands its template id under both names.
    if (kind == HostVoucherKind::PurchaseRequisition)
        if (pugi::xml_node row = RowAt(head, 0)) SetAttribute(row, "vt_id", AttributeText(row, "ivtid"));
    // Loaded rows start with an empty mark, so a later save can tell them from rows marked added,
    // modified or deleted.
    for (pugi::xml_document* doc : {&head, &body})
        for (pugi::xml_node row : SelectRows(*doc)) SetEditProp(row, "");
    FillShownNames(conn, head, body);
    return true;
}

// Saves head and lines in one pass: lock, head, receipt check, lines by their edit marks, then the
// recount. A blank head id means a new document; otherwise the stored one is updated. New keys and
// codes are also set in the caller's documents. No transaction is opened here, and a refusal can
// come after the head is written, so undoing that is up to the caller.
void WriteHostDocuments(Connection& conn, HostVoucherKind kind, pugi::xml_document& head, pugi::xml_document& body) {
    const HostVoucherInfo& info = InfoOf(kind);
    pugi::xml_node headRow = RowAt(head, 0);
    Require(!headRow.empty(), "宿主单据的表头文档没有行");
    // Keys are the largest plus one: one writer of the kind's tables at a time.
    conn.LockKeys({TableLockKey(info.headTable)});
    std::vector<FieldInfo> headFields = TableFields(conn, info.headTable);
    const std::string headId = Trim(AttributeText(headRow, "id"), " \t");
    long long id;
    std::vector<long long> receivedBefore;
    if (headId.empty()) {
        id = NextKey(conn, info.headTable, info.headKey);
        // Set in the row before the insert, because Insert takes every value, the key included,
        // from the row's attributes.
        SetAttribute(headRow, "id", std::to_string(id));
        if (Trim(AttributeText(headRow, "ccode"), " \t").empty()) SetAttribute(headRow, "ccode", NewCode(conn, kind, id));
        RefuseCodeOfAnother(conn, kind, headRow, id);
        Insert(conn, info.headTable, headFields, headRow);
    } else {
        id = KeyOf(headId);
        // A requisition's code cleared by hand is numbered anew, as a new one's is.
        if (kind == HostVoucherKind::PurchaseRequisition && Trim(AttributeText(headRow, "ccode"), " \t").empty())
            SetAttribute(headRow, "ccode", NewCode(conn, kind, id));
        RefuseCodeOfAnother(conn, kind, headRow, id);
        // Read while the stored lines are still the old ones; the recount at the end needs the
        // links this save may remove.
        receivedBefore = ReceivedBefore(conn, kind, id);
        Update(conn, info.headTable, headFields, headRow, info.headKey, id);
    }

    // Checked after the lock: two receipts against one order line see each other.
    if (kind == HostVoucherKind::PurchaseReceipt)
        if (const std::string problem = ReceiptBeyondOrder(conn, head, body); !problem.empty())
            throw Error(-1, problem);
    std::vector<FieldInfo> lineFields = TableFields(conn, info.lineTable);
    for (pugi::xml_node row : SelectRows(body)) {
        std::string mark = EditProp(row);
        std::string key = Trim(AttributeText(row, "autoid"), " \t");
        if (mark == kEditAdded) {
            // Asked anew for each added row, after the previous one is inserted: with 20 as the
            // largest key, two added rows get 21 and 22.
            long long autoid = NextKey(conn, info.lineTable, info.lineKey);
            SetAttribute(row, "autoid", std::to_string(autoid));
            // The line is tied to its head here, because a new document's id is not known until
            // the head has been numbered.
            SetAttribute(row, "id", std::to_string(id));
            Insert(conn, info.lineTable, lineFields, row);
        } else if (mark == kEditModified) {
            SetAttribute(row, "id", std::to_string(id));
            // A modified row must carry its key; a blank or malformed one makes KeyOf throw.
            Update(conn, info.lineTable, lineFields, row, info.lineKey, KeyOf(key));
        } else if (mark == kEditDeleted && !key.empty()) {
            // Reached only with a key: a row added and deleted before any save has none, and there
            // is nothing stored to remove.
            conn.Execute(std::string("delete from ") + info.lineTable + " where " + info.lineKey + "=?", {KeyOf(key)});
        }
    }
    // Runs last because it reads the receipt's links back from the database, where the line
    // changes must already stand.
    RecountReceiptReceived(conn, kind, id, std::move(receivedBefore));
}

// Collects the receipt's links first, since they vanish with the lines, then deletes lines before
// head so that no line is left without its head in between. It checks neither the document's state
// nor the user's rights.
void DeleteHostDocument(Connection& conn, HostVoucherKind kind, long long id) {
    const HostVoucherInfo& info = InfoOf(kind);
    std::vector<long long> receivedBefore = ReceivedBefore(conn, kind, id);
    conn.Execute(std::string("delete from ") + info.lineTable + " where " + info.headKey + "=?", {id});
    conn.Execute(std::string("delete from ") + info.headTable + " where " + info.headKey + "=?", {id});
    RecountReceiptReceived(conn, kind, id, std::move(receivedBefore));
}

// Adds a document's quantities to the stock, or takes them back. The kind gives the direction and
// `sign` is 1 to apply or -1 to reverse: an outbound of 5 moves -1 * 1 * 5 = -5 when applied and
// -1 * -1 * 5 = +5 when reversed. Requisitions and purchase orders move nothing.
void MoveStock(Connection& conn, HostVoucherKind kind, long long id, int sign) {
    int direction = kind == HostVoucherKind::PurchaseReceipt ? 1 : kind == HostVoucherKind::MaterialOutbound ? -1 : 0;
    if (direction == 0) return;
    // Lines of one item are summed into a single movement, so lines of 3 and 4 change the stock
    // once by 7. Lines without an item code are left out, and null quantities count as zero.
    Recordset lines = conn.Query(
        "select h.cwhcode, s.cinvcode, sum(coalesce(s.iquantity,0)), sum(coalesce(s.inum,0)) from rdrecords s"
        " join rdrecord h on h.id = s.id where h.id = ? and coalesce(s.cinvcode,'') <> ''"
        " group by h.cwhcode, s.cinvcode",
        {id});
    for (const auto& row : lines.Rows()) {
        const Decimal factor(static_cast<long long>(direction * sign));
        const Decimal quantity = row[2].DecOrZero() * factor, pieces = row[3].DecOrZero() * factor;
        const std::string warehouse = Trim(row[0].Text(), " \t");
        // Stock is kept by warehouse. Taking back what an older verify moved into the row without
        // one is allowed, and heals that row; nothing else reaches it.
        const bool takingBack = direction * sign != direction;
        if (warehouse.empty() && !takingBack)
            throw Error(-1, std::string(InfoOf(kind).caption) + "没有仓库编码, 库存不能变动: 请修改单据, 填写仓库编码!");
        // Tries the update first and uses the count of changed rows to learn whether the stock row
        // exists. Only rows without a batch are touched, and rounding to six places keeps repeated
        // movements from piling up tiny remainders.
        long long changed = conn.Execute(
            "update CurrentStock set iQuantity = round(coalesce(iQuantity,0) + ?, 6),"
            " iNum = round(coalesce(iNum,0) + ?, 6) where coalesce(cWhCode,'') = ? and cInvCode = ? and cBatch is null",
            {quantity, pieces, warehouse, row[1].Text()});
        // Must stand before the insert below: a reversal without a warehouse may only correct an
        // existing row, never create one.
        if (changed == 0 && warehouse.empty())
            throw Error(-1, std::string(InfoOf(kind).caption) + "没有仓库编码, 找不到它审核时变动的库存: 不能弃审");
        // The first movement of an item in a warehouse creates its row, with the movement itself
        // as the opening quantity.
        if (changed == 0)
            conn.Execute(
                "insert into CurrentStock (cWhCode, cInvCode, iQuantity, iNum, fStopQuantity, fInQuantity,"
                " fOutQuantity, bStopFlag, bGSPStop, isotype) values (?, ?, ?, ?, 0, 0, 0, 0, 0, 0)",
                {warehouse, row[1].Text(), quantity, pieces});
    }
}

// Makes one order from what LeftToOrder reports as still open on the requisition and returns the
// new order's code. With nothing open, the refusal depends on whether orders already exist: if so
// it lists their codes, otherwise it says there is no quantity to order.
std::string WritePurchaseOrder(Connection& conn, long long requisitionId, const std::string& date) {
    const RequisitionToOrder left = LeftToOrder(conn, requisitionId);
    if (left.lines.empty()) {
        if (left.orders.empty()) throw Error(-1, "请购单没有需要订货的数量!");
        std::string codes;
        for (const std::string& code : left.orders) codes += (codes.empty() ? "" : ", ") + code;
        throw Error(-1, "请购单已全部生成订单: " + codes);
    }
    long long poid = NextKey(conn, "zpurpoheader", "poid");
    char code[24];
    // The code is derived from the key, padded to eight digits: key 42 gives PO00000042.
    std::snprintf(code, sizeof code, "PO%08lld", poid);
    conn.Execute("insert into zpurpoheader (poid, cpoid, dpodate) values (?, ?, ?)", {poid, std::string(code), date});
    // Each line takes its key just before its own insert, so the next one sees it as the largest.
    // iappids keeps the requisition line's key, which links the order line to its origin.
    for (const RequisitionToOrder::Line& line : left.lines)
        conn.Execute("insert into zpurpotail (id, poid, cinvcode, iquantity, iappids) values (?, ?, ?, ?, ?)",
                     {NextKey(conn, "zpurpotail", "id"), poid, line.itemCode, line.quantity, line.autoid});
    return code;
}

std::optional<long long> FindHostDocument(Connection& conn, HostVoucherKind kind, const std::string& code) {
    if (kind == HostVoucherKind::PurchaseOrder) return FindPurchaseOrder(conn, code);
    const HostVoucherInfo& info = InfoOf(kind);
    std::string sql = std::string("select ") + info.headKey + " from " + info.headTable + " where ccode = ?";
    Params params{code};
    // The same code on a document of another type in this table must not be found.
    if (*info.cvouchtype) {
        sql += " and cvouchtype = ?";
        params.push_back(std::string(info.cvouchtype));
    }
    // Ordering by key makes the choice definite if several documents bear the code: the one with
    // the lowest key is returned.
    auto id = conn.Scalar(sql + " order by " + info.headKey, params);
    if (!id) return std::nullopt;
    return id->Int();
}

// Turns a document into a record set in which every column is text. Columns are the schema's names
// in their order, then any attribute found only on rows; names differing in case alone count as
// one, under the first spelling met.
Recordset DocumentRecordset(const pugi::xml_document& doc) {
    std::vector<std::string> names;
    std::set<std::string> seen;
    auto add = [&](const std::string& name) {
        if (!name.empty() && seen.insert(Lower(name)).second) names.push_back(name);
    };
    for (const pugi::xml_node& n : SelectNodes(doc, "//s:AttributeType")) add(n.attribute("name").value());
    std::vector<pugi::xml_node> rows = SelectRows(doc);
    // Rows can hold items the schema does not declare, since SetAttribute may add one such as
    // vt_id after loading; without this pass they would be lost.
    for (const pugi::xml_node& row : rows)
        for (const pugi::xml_attribute& a : row.attributes()) add(a.name());

    std::vector<FieldInfo> fields;
    for (const std::string& name : names) {
        FieldInfo f;
        f.name = name;
        f.type = adVarWChar;
        fields.push_back(f);
    }
    std::vector<std::vector<FieldValue>> values;
    for (const pugi::xml_node& row : rows) {
        std::vector<FieldValue> v;
        for (const std::string& name : names) {
            pugi::xml_attribute a = FindAttribute(row, name);
            // An attribute the row lacks becomes a default value, while one present but blank
            // becomes empty text. One value is pushed for each name, so values stay aligned with
            // the fields.
            v.push_back(a ? FieldValue(FieldValue::Kind::Text, a.value()) : FieldValue());
        }
        values.push_back(std::move(v));
    }
    return Recordset(std::move(fields), std::move(values));
}

}  // namespace suite
