// "导入存货": the inventory records the marked import rows stand for and that do not exist yet,
// one row each of inventory, Inventory_sub and bas_part, all in one transaction. Every value
// from the worksheet is bound, each beside the column it fills; field names from the settings
// are used only when the inventory has such a column.
#include "entry/notify.h"
#include "plan/window/frm_export_excel.h"
#include "plan/window/inventory_columns.h"
#include "suite/base/error.h"
#include "suite/services/login.h"

namespace plan {
namespace {

struct UnitCodes {
    std::string unit, group, assist;
    long long groupType = 0;
};

// The unit of a name with its group; the group's assist unit (number 1) unless it is a single
// unit. An empty text says why the unit cannot be used.
std::optional<UnitCodes> GetUnitCodes(suite::Connection& conn, const std::string& unitName, std::string& why) {
    suite::Recordset rows = conn.Query(
        "select u.ccomunitcode, u.cgroupcode, coalesce(g.igrouptype,0) from computationunit u"
        " left join computationgroup g on u.cgroupcode=g.cgroupcode where u.ccomunitname=? order by u.ccomunitcode",
        {unitName});
    if (rows.Eof()) {
        why = "找不到";
        return std::nullopt;
    }
    UnitCodes codes;
    codes.unit = rows.Rows()[0][0].Text();
    codes.group = rows.Rows()[0][1].Text();
    codes.groupType = rows.Rows()[0][2].IsNull() ? 0 : rows.Rows()[0][2].Int();
    if (codes.groupType == 0) return codes;
    std::optional<suite::FieldValue> assist = conn.Scalar(
        "select ccomunitcode from computationunit where cgroupcode=? and inumber=1 order by ccomunitcode limit 1",
        {codes.group});
    if (!assist || assist->Text().empty()) {
        why = "所在的计量单位组没有辅计量单位";
        return std::nullopt;
    }
    codes.assist = assist->Text();
    return codes;
}

// A record's columns with their values, each named beside its value.
using NamedValues = std::vector<std::pair<std::string, suite::Param>>;

void InsertUnlessStored(suite::Connection& conn, const std::string& table, const NamedValues& values,
                        const std::string& keyColumn, const std::string& key) {
    std::string columns, placeholders;
    suite::Params params;
    for (const auto& [column, value] : values) {
        columns += (columns.empty() ? "" : ",") + column;
        placeholders += placeholders.empty() ? "?" : ",?";
        params.push_back(value);
    }
    params.emplace_back(key);
    conn.Execute("insert into " + table + " (" + columns + ") select " + placeholders + " where not exists (select 1 from " +
                     table + " where " + keyColumn + "=?)",
                 params);
}

// The unit's columns and the fixed ones of a new item.
NamedValues UnitAndFixedValues(const UnitCodes& unit, suite::Login& login, const std::string& valuation) {
    const suite::Param assist = unit.assist.empty() ? suite::Param() : suite::Param(unit.assist);
    NamedValues values = {{"ccomunitcode", unit.unit},   {"igrouptype", unit.groupType},
                          {"cgroupcode", unit.group},    {"bpurchase", 1LL},
                          {"itaxrate", 17LL},            {"dsdate", login.curdate()},
                          {"bComsume", 1LL},             {"ccreateperson", login.cUserName()},
                          {"iimptaxrate", 17LL},         {"cvaluetype", valuation.empty() ? suite::Param() : suite::Param(valuation)}};
    for (const char* column : {"casscomunitcode", "csacomunitcode", "cpucomunitcode", "cstcomunitcode", "ccacomunitcode",
                               "cproductunit", "cshopunit"})
        values.emplace_back(column, assist);
    return values;
}

// Why a new item has no unit: its cell is empty or names none, or the settings take no unit.
std::string MissingUnit(bool unitColumn, const std::string& code, const std::string& unitName, const std::string& why) {
    if (!unitColumn)
        return "的新存货[" + code + "]需要计量单位: EXCEL计划导入设置中没有取入存货档案的[主计量单位](cinvm_unit)列, "
               "请在导入设置中加入它";
    if (unitName.empty()) return " 主计量单位: 为空, 新存货[" + code + "]需要计量单位";
    return " 主计量单位: [" + unitName + "]" + why;
}

}  // namespace

struct FrmExportExcel::ItemFields {
    std::vector<std::pair<std::string, int>> columns;  // field -> grid column, in settings order
    int unitColumn = -1;
};

void FrmExportExcel::CreateInventoryRecords() {
    const std::vector<int> marked = MarkedRows();
    if (marked.empty()) {
        entry::Notify(m_.session, "请选择记录!");
        return;
    }
    suite::Connection& conn = entry::OpenSharedConnection(m_.session);
    const std::optional<ItemFields> fields = ReadItemFields(conn);
    if (!fields) return;
    std::vector<std::string> made;
    conn.BeginTrans();
    try {
        // The items as this run's transaction reads them; the records it makes count as well.
        LikeCodes stored;
        stored.Read(conn);
        for (int r : marked)
            if (!MakeItem(conn, *fields, r, stored, made)) {
                conn.RollbackTrans();
                return;
            }
        conn.CommitTrans();
    } catch (const suite::Error&) {
        if (conn.InTransaction()) conn.RollbackTrans();
        throw;
    }
    std::string list;
    for (const std::string& item : made) list += (list.empty() ? "" : "、") + item;
    entry::Notify(m_.session, made.empty() ? "选中的行都已有存货档案, 没有新建存货!"
                                           : "生成存货档案完成! 新建存货 " + std::to_string(made.size()) + " 个: " + list);
    for (int r : marked) {
        Colour(r, kFoundCodeColour);
        reasons_.erase(r);
        CheckStoredItem(r);  // a made item is checked as a stored one is
    }
}

std::vector<int> FrmExportExcel::MarkedRows() const {
    std::vector<int> marked;
    for (int r = 1; r < VSG1.Rows(); ++r)
        if (IsMarked(r)) marked.push_back(r);
    return marked;
}

std::optional<FrmExportExcel::ItemFields> FrmExportExcel::ReadItemFields(suite::Connection& conn) {
    ItemFields fields;
    bool codeAmongFields = false;
    for (const Setting& s : ReadSettings(false)) {
        if (s.base != 1) continue;
        const int column = ColumnOfField(s.field);
        if (s.field == "cinvm_unit") {
            fields.unitColumn = column;
            continue;
        }
        if (!IsInventoryColumn(conn, s.field) || column < 0) {
            entry::Notify(m_.session, "存货档案中没有[" + s.field + "]项目,请修改EXCEL计划导入设置!");
            return std::nullopt;
        }
        codeAmongFields = codeAmongFields || s.field == "cinvcode";
        fields.columns.emplace_back(s.field, column);
    }
    if (!codeAmongFields) fields.columns.emplace_back("cinvcode", CodeColumn());
    return fields;
}

bool FrmExportExcel::MakeItem(suite::Connection& conn, const ItemFields& fields, int row, LikeCodes& stored,
                              std::vector<std::string>& made) {
    const std::string code = VSG1.TextMatrix(row, CodeColumn());
    std::optional<StoredItem> item = stored.Find(code);
    if (item && !SameCode(*item, code)) {
        Refuse(row, SheetRowText(row) + " " + LikeCodeRefusal(code, *item));
        entry::Notify(m_.session, SheetRowText(row) + "的" + LikeCodeRefusal(code, *item) + ", 存货档案没有生成!");
        return false;
    }
    if (!item) {
        // Only a new item needs its unit; a stored one keeps its own.
        const std::string unitName = fields.unitColumn > 0 ? VSG1.TextMatrix(row, fields.unitColumn) : std::string();
        std::string why;
        std::optional<UnitCodes> unit = unitName.empty() ? std::nullopt : GetUnitCodes(conn, unitName, why);
        if (!unit) {
            entry::Notify(m_.session, SheetRowText(row) + MissingUnit(fields.unitColumn > 0, code, unitName, why) +
                                          ", 存货档案没有生成!");
            return false;
        }
        NamedValues values;
        for (const auto& [field, column] : fields.columns) values.emplace_back(field, VSG1.TextMatrix(row, column));
        for (auto& value : UnitAndFixedValues(*unit, *m_.session.login, Combo1Text)) values.push_back(std::move(value));
        InsertUnlessStored(conn, "inventory", values, "cinvcode", code);
        const int nameColumn = ColumnOfField("cinvname");
        const std::string name = nameColumn > 0 ? VSG1.TextMatrix(row, nameColumn) : std::string();
        stored.Add(StoredItem{code, name});
        made.push_back(code + (name.empty() ? "" : " " + name));
    }
    InsertUnlessStored(conn, "Inventory_sub", {{"cinvsubcode", code}}, "cinvsubcode", code);
    conn.Execute(
        "insert into bas_part (partId,InvCode,bVirtual,iSurenessType,SafeQty,MinQty,MulQty,FixQty)"
        " select (select coalesce(max(partId),0)+1 from bas_part),?,1,1,NULL,NULL,NULL,NULL"
        " where not exists (select 1 from bas_part where InvCode=?)",
        {code, code});
    return true;
}

}  // namespace plan
