// "导入存货": the inventory records the marked import rows stand for and that do not exist yet,
// one row each of inventory, Inventory_sub and bas_part, all in one transaction. Every value
// from the worksheet is bound; field names from the settings are used only when the inventory
// has such a column.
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

}  // namespace

void FrmExportExcel::CreateInventoryRecords() {
    std::vector<int> marked;
    for (int r = 1; r < VSG1.Rows(); ++r)
        if (IsMarked(r)) marked.push_back(r);
    if (marked.empty()) {
        entry::Notify(m_.session, "请选择记录!");
        return;
    }
    suite::Connection& conn = entry::OpenSharedConnection(m_.session);

    std::vector<std::string> fields;
    std::vector<int> columns;
    int unitColumn = -1;
    for (const Setting& s : ReadSettings(false)) {
        if (s.base != 1) continue;
        const int column = ColumnOfField(s.field);
        if (s.field == "cinvm_unit") {
            unitColumn = column;
            continue;
        }
        if (!IsInventoryColumn(conn, s.field) || column < 0) {
            entry::Notify(m_.session, "存货档案中没有[" + s.field + "]项目,请修改EXCEL计划导入设置!");
            return;
        }
        fields.push_back(s.field);
        columns.push_back(column);
    }
    bool codeAmongFields = false;
    for (const std::string& f : fields) codeAmongFields = codeAmongFields || f == "cinvcode";
    if (!codeAmongFields) {
        fields.push_back("cinvcode");
        columns.push_back(CodeColumn());
    }
    const char* fixed[] = {"ccomunitcode", "igrouptype", "cgroupcode", "bpurchase", "itaxrate", "dsdate", "bComsume",
                           "ccreateperson", "casscomunitcode", "csacomunitcode", "cpucomunitcode", "cstcomunitcode",
                           "ccacomunitcode", "cproductunit", "cshopunit", "iimptaxrate", "cvaluetype"};
    std::string columnList, placeholders;
    for (const std::string& f : fields) {
        columnList += (columnList.empty() ? "" : ",") + f;
        placeholders += placeholders.empty() ? "?" : ",?";
    }
    for (const char* f : fixed) {
        columnList += std::string(",") + f;
        placeholders += ",?";
    }
    const std::string insertInventory = "insert into inventory (" + columnList + ") select " + placeholders +
                                        " where not exists (select 1 from inventory where cinvcode=?)";

    conn.BeginTrans();
    try {
        // The items as this run's transaction reads them; the records it makes count as well.
        LikeCodes stored;
        stored.Read(conn);
        const int nameColumn = ColumnOfField("cinvname");
        for (int r : marked) {
            const std::string code = TrimBlanks(VSG1.TextMatrix(r, CodeColumn()));
            if (std::optional<StoredItem> item = stored.Find(code); item && !SameCode(*item, code)) {
                conn.RollbackTrans();
                Refuse(r, LikeCodeRefusal(code, *item));
                unmarkable_.insert(r);
                VSG1.SetTextMatrix(r, 0, "");
                entry::Notify(m_.session, "第" + std::to_string(r) + "行的" + LikeCodeRefusal(code, *item) +
                                              ", 存货档案没有生成!");
                return;
            }
            const std::string unitName = unitColumn > 0 ? VSG1.TextMatrix(r, unitColumn) : std::string();
            std::string why = "为空";
            std::optional<UnitCodes> unit = unitName.empty() ? std::nullopt : GetUnitCodes(conn, unitName, why);
            if (!unit) {
                conn.RollbackTrans();
                entry::Notify(m_.session, "第" + std::to_string(r) + "行的计量单位[" + unitName + "]" + why +
                                      ",存货档案没有生成!");
                return;
            }
            suite::Params values;
            for (int c : columns) values.emplace_back(VSG1.TextMatrix(r, c));
            const suite::Param assist = unit->assist.empty() ? suite::Param() : suite::Param(unit->assist);
            values.emplace_back(unit->unit);
            values.emplace_back(unit->groupType);
            values.emplace_back(unit->group);
            values.emplace_back(1LL);
            values.emplace_back(17LL);
            values.emplace_back(m_.session.login->curdate());
            values.emplace_back(1LL);
            values.emplace_back(m_.session.login->cUserName());
            for (int i = 0; i < 7; ++i) values.push_back(assist);
            values.emplace_back(17LL);
            values.push_back(Combo1Text.empty() ? suite::Param() : suite::Param(Combo1Text));
            values.emplace_back(code);
            conn.Execute(insertInventory, values);
            if (!stored.Find(code)) stored.Add(StoredItem{code, nameColumn > 0 ? VSG1.TextMatrix(r, nameColumn) : ""});
            conn.Execute(
                "insert into Inventory_sub (cinvsubcode) select ? where not exists"
                " (select 1 from Inventory_sub where cinvsubcode=?)",
                {code, code});
            conn.Execute(
                "insert into bas_part (partId,InvCode,bVirtual,iSurenessType,SafeQty,MinQty,MulQty,FixQty)"
                " select (select coalesce(max(partId),0)+1 from bas_part),?,1,1,NULL,NULL,NULL,NULL"
                " where not exists (select 1 from bas_part where InvCode=?)",
                {code, code});
        }
        conn.CommitTrans();
    } catch (const suite::Error&) {
        if (conn.InTransaction()) conn.RollbackTrans();
        throw;
    }
    entry::Notify(m_.session, "生成存货档案完成!");
    for (int r : marked) {
        VSG1.SetCell(suite::gridCellBackColor, r, CodeColumn(), r, CodeColumn(), kFoundCodeColour);
        refusals_.erase(r);
    }
}

}  // namespace plan
