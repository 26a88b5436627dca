/*
 * Turns a reference id into a select statement, runs it and returns the rows a person picks.
 * OpenStandardReference drives the path: it finds the definition, reads the settings, fetches the
 * user's department codes where they apply, has BuildReferenceQuery write the statement, and shows
 * the rows through the Ui. The choice comes back as row indexes, which are mapped onto the queried
 * rows to fill a new Recordset. The definitions are built once and then only read.
 */
#include "suite/services/reference_catalog.h"

#include <strings.h>

#include <pugixml.hpp>

#include "suite/base/check.h"
#include "suite/base/text.h"
#include "suite/services/data_rights.h"
#include "suite/console/interaction.h"
#include "suite/base/session.h"
#include "suite/db/sql_text.h"
#include "suite/db/purchase_orders.h"

namespace suite {
namespace {

// Entries are filled by position in the field order of ReferenceDefinition, so a field added
// anywhere but at the struct's end shifts the values here. Source and column names go into the
// statement as they stand: the source may be a table, a view or a bracketed select with an alias,
// and must offer each listed column and the return column.
std::vector<ReferenceDefinition> MakeCatalogue() {
    std::vector<ReferenceDefinition> c;
    // The class and the unit are shown by name beside their codes.
    c.push_back({"inventory_AA",
                 "存货档案",
                 "(select i.*, c.cinvcname, u.ccomunitname from inventory i"
                 " left join InventoryClass c on c.cinvccode = i.cinvccode"
                 " left join ComputationUnit u on u.ccomunitcode = i.ccomunitcode) inventory",
                 {{"cinvcode", "存货编码"},
                  {"cinvaddcode", "存货代码"},
                  {"cinvname", "存货名称"},
                  {"cinvstd", "规格型号"},
                  {"cinvccode", "存货分类"},
                  {"cinvcname", "存货分类名称"},
                  {"ccomunitcode", "主计量单位"},
                  {"ccomunitname", "主计量单位名称"}},
                 "cinvcode",
                 "",
                 {{"cinvcode", ""}},
                 "",
                 true,
                 false});
    c.push_back({"warehouse_AA",
                 "仓库档案",
                 "warehouse",
                 {{"cwhcode", "仓库编码"}, {"cwhname", "仓库名称"}, {"bmrp", "参与MRP运算"}},
                 "cwhcode",
                 "cwhname",
                 {{"cwhcode", "cwhname"}},
                 "",
                 false,
                 false});
    c.push_back({"qvxq_HH",
                 "需求类型",
                 "qv_xq",
                 {{"cneedid", "需求类型编码"}, {"cneedname", "需求类型名称"}, {"buse", "停用"}},
                 "cneedid",
                 "cneedname",
                 {{"crdcode", "crdname"}},
                 "",
                 false,
                 false});
    // The one entry with a rights column, and so the only one whose rows the bAuth setting can
    // narrow.
    c.push_back({"department_aa",
                 "部门档案",
                 "department",
                 {{"cdepcode", "部门编码"}, {"cdepname", "部门名称"}, {"bdepend", "是否末级"}, {"ddependdate", "撤销日期"}},
                 "cdepcode",
                 "cdepname",
                 {{"cdepcode", "cdepname"}},
                 "cdepcode",
                 false,
                 false});
    // The module's filters name the person's department as PersonEntity_Department.cdepcode.
    c.push_back({"person_aa",
                 "职员档案",
                 "person AS PersonEntity_Department",
                 {{"cpersoncode", "职员编码"},
                  {"cpersonname", "职员名称"},
                  {"cdepcode", "所属部门"},
                  {"dpvaliddate", "生效日期"},
                  {"dpinvaliddate", "失效日期"}},
                 "cpersoncode",
                 "cpersonname",
                 {{"cpersoncode", "cpersonname"}},
                 "",
                 false,
                 false});
    // Lists departments too, but names no rights column, so bAuth has no effect on it.
    c.push_back({"v_qv_depsign",
                 "费用部门",
                 "v_qv_depsign",
                 {{"cdepcode", "部门编码"}, {"cdepname", "部门名称"}},
                 "cdepcode",
                 "cdepname",
                 {{"cdepcode", "cdepname"}},
                 "",
                 false,
                 false});
    c.push_back({"qv_invfx",
                 "材料分项指标",
                 "qv_invfx",
                 {{"cfxcode", "指标编码"}, {"cfxname", "指标名称"}},
                 "cfxcode",
                 "cfxname",
                 {{"cfxcode", "cfxname"}},
                 "",
                 false,
                 false});
    c.push_back({"InventoryClassNE_SA",
                 "存货分类",
                 "InventoryClass",
                 {{"cinvccode", "存货分类编码"}, {"cinvcname", "存货分类名称"}},
                 "cinvccode",
                 "cinvcname",
                 {{"cinvccode", "cinvcname"}},
                 "",
                 false,
                 false});
    // Reads the same source as qvxq_HH, without the buse column. It alone is marked for the
    // module's data source; OpenStandardReference does not look at that mark and queries the
    // source like any other.
    c.push_back({"cneedid",
                 "需求类型",
                 "qv_xq",
                 {{"cneedid", "需求类型编码"}, {"cneedname", "需求类型名称"}},
                 "cneedid",
                 "cneedname",
                 {{"cneedid", "cneedname"}},
                 "",
                 false,
                 true});
    // The lines of purchase orders still to be received, for a receipt's line: each by its number
    // within its order, as a person types it; the line's key is what the choice returns.
    c.push_back({"PurchaseOrderLine",
                 "采购订单行",
                 OpenOrderLinesSource(),
                 {{"irowno", "订单行"},
                  {"cpoid", "订单号"},
                  {"dpodate", "订单日期"},
                  {"cinvcode", "存货编码"},
                  {"cinvname", "存货名称"},
                  {"cinvstd", "规格型号"},
                  {"ccomunitname", "主计量单位"},
                  {"iquantity", "订货数量"},
                  {"ireceived", "累计入库数量"},
                  {"iremain", "未入库数量"},
                  {"id", "行键"}},
                 "id",
                 "",
                 {{"iposid", ""}},
                 "",
                 false,
                 false});
    return c;
}

// Accepts 1, -1 and true in any case; other text, the empty one included, counts as false.
bool FlagText(const char* text) {
    std::string t = text;
    return t == "1" || t == "-1" || strcasecmp(t.c_str(), "true") == 0;
}

}  // namespace

// Built on the first call and kept until the program ends, which is why FindReference may hand out
// pointers into it.
const std::vector<ReferenceDefinition>& StandardReferences() {
    static const std::vector<ReferenceDefinition> catalogue = MakeCatalogue();
    return catalogue;
}

// The first match wins, so two ids must differ in more than case.
const ReferenceDefinition* FindReference(const std::string& refId) {
    for (const ReferenceDefinition& d : StandardReferences())
        if (strcasecmp(d.id.c_str(), refId.c_str()) == 0) return &d;
    return nullptr;
}

// An attribute that is absent leaves its field alone. For multiSelect this matters: unset lets the
// request decide, while an explicit 0 overrules it.
ReferenceSettings ParseReferenceSettings(const std::string& settingsXml) {
    ReferenceSettings s;
    pugi::xml_document doc;
    if (settingsXml.empty() || !doc.load_string(settingsXml.c_str())) return s;
    pugi::xml_node set = doc.select_node("//RefSet").node();
    if (!set) return s;
    if (pugi::xml_attribute a = set.attribute("bAuth")) s.auth = FlagText(a.value());
    if (pugi::xml_attribute a = set.attribute("bMultiSel")) s.multiSelect = FlagText(a.value());
    return s;
}

// Copies the text between markers unchanged. For "#FN[cdepcode]='01'" the marker opens at 0 and
// closes at 12, so characters 4 to 11 are kept and the scan goes on at 13, giving "cdepcode='01'".
// A marker that is never closed ends the loop, and the rest is copied as it stands.
std::string ExpandFieldMarkers(const std::string& condition) {
    static const std::string kOpen = "#FN[";
    std::string out;
    size_t from = 0;
    for (;;) {
        size_t at = condition.find(kOpen, from);
        // With no marker left, close takes over npos from at, so the one test below ends the loop
        // in both cases.
        size_t close = at == std::string::npos ? at : condition.find(']', at + kOpen.size());
        if (close == std::string::npos) break;
        out += condition.substr(from, at - from);
        out += condition.substr(at + kOpen.size(), close - at - kOpen.size());
        from = close + 1;
    }
    return out + condition.substr(from);
}

ReferenceQuery BuildReferenceQuery(const ReferenceDefinition& def, const std::string& filter,
                                   const std::string& extraCondition,
                                   const std::optional<std::vector<std::string>>& rightCodes) {
    ReferenceQuery q;
    q.sql = "select ";
    for (size_t i = 0; i < def.columns.size(); ++i) q.sql += (i ? ", " : "") + def.columns[i].name;
    q.sql += " from " + def.source;

    std::vector<std::string> conditions;
    // Each text gets its own brackets, so an "or" within one cannot loosen the others: "a=1 or
    // b=2" joined with "c=3" becomes "(a=1 or b=2) and (c=3)". Texts that are blank after trimming
    // are left out, which avoids empty brackets.
    for (const std::string& text : {filter, extraCondition}) {
        std::string c = Trim(ExpandFieldMarkers(text));
        if (!c.empty()) conditions.push_back(Bracket(c));
    }
    if (!def.rightsColumn.empty() && rightCodes) {
        // No granted codes must mean no rows, and "in ()" is not standard SQL, so a condition that
        // is always false stands in for the list.
        if (rightCodes->empty()) {
            conditions.push_back("0=1");
        } else {
            // One placeholder per code, in the order of the parameters: codes 01 and 02 give
            // "cdepcode in (?,?)". These are the only parameters bound, so the two condition texts
            // must bring no placeholders of their own.
            std::string in = def.rightsColumn + " in (";
            for (size_t i = 0; i < rightCodes->size(); ++i) {
                in += i ? ",?" : "?";
                q.params.emplace_back((*rightCodes)[i]);
            }
            conditions.push_back(in + ")");
        }
    }
    for (size_t i = 0; i < conditions.size(); ++i) q.sql += (i ? " and " : " where ") + conditions[i];
    q.sql += " order by " + def.returnColumn;
    return q;
}

std::shared_ptr<Recordset> OpenStandardReference(Connection& conn, Ui& ui, const ReferenceRequest& request,
                                                 CallLog* log) {
    const ReferenceDefinition* def = FindReference(request.refId);
    if (!def) throw Error(5, "参照不存在: " + request.refId);
    ReferenceSettings settings = ParseReferenceSettings(request.settings);

    std::optional<std::vector<std::string>> codes;
    if (settings.auth && !def->rightsColumn.empty()) {
        // LocalDataRights needs a log to write to, so without a caller's log its entries go to
        // this temporary one. It is declared before rights and therefore outlives it.
        CallLog scratch;
        LocalDataRights rights(log ? *log : scratch);
        std::string err;
        if (!rights.InitDataRights(conn.ConnectionString(), request.userId, 0, 0, err))
            Broken("参照的数据权限初始化失败: " + err);
        codes = rights.GrantedCodes("Department", "W");
    }
    ReferenceQuery q = BuildReferenceQuery(*def, request.filter, request.extraCondition, codes);
    Recordset rows = conn.Query(q.sql, q.params);

    // Captions follow def->columns, the same order in which the select names its columns, so they
    // line up with the values of each row.
    std::vector<std::string> captions;
    for (const ReferenceColumn& c : def->columns) captions.push_back(c.caption);
    std::vector<std::vector<std::string>> shown;
    // Keeps the rows in query order, since the indexes that ChooseRows returns are used on
    // rows.Rows() again.
    for (const auto& r : rows.Rows()) {
        std::vector<std::string> texts;
        for (const FieldValue& v : r) texts.push_back(v.Text());
        shown.push_back(std::move(texts));
    }
    // The definition has to allow several rows; only then does bMultiSel count, and the request's
    // wish only where that setting is absent. So inventory_AA with bMultiSel 0 is a single choice
    // even if the request asks for more.
    bool multiple = def->multiSelect && settings.multiSelect.value_or(request.multiSelect);
    std::optional<std::vector<size_t>> chosen = ui.ChooseRows(def->title, captions, shown, multiple);

    std::string outcome = "cancel";
    std::shared_ptr<Recordset> result;
    if (chosen) {
        std::vector<std::vector<FieldValue>> picked;
        // Follows the order of choosing and skips an index beyond the rows. A choice of nothing
        // gives an empty row set, distinct from the nullptr of a cancel.
        for (size_t i : *chosen)
            if (i < rows.Rows().size()) picked.push_back(rows.Rows()[i]);
        // Takes the queried field values, not the texts made for display.
        result = std::make_shared<Recordset>(rows.Fields(), std::move(picked));
        outcome = std::to_string(result->RecordCount()) + " rows";
    }
    // Written last, so a reference that fails with an exception leaves no Open entry. The id is
    // logged as the catalogue spells it.
    if (log)
        log->Append("Reference", "Open", {def->id, request.filter, request.extraCondition, request.settings},
                    outcome);
    return result;
}

}  // namespace suite
