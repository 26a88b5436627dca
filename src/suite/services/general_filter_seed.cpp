// The general filters the module shows, with the columns of the views they filter. Where a
// target joins sources that share a column name, the column is qualified.
#include "suite/services/general_filter.h"

namespace suite {
namespace {

using K = FilterItemKind;

// The braces fill FilterItemDef by position: key, caption, column, kind, rights object, source,
// source code, source name. The argument moves only the column the condition is over:
// Department("qv_materialappm.cdepcode") still offers its codes from cdepcode of department. Of
// these helpers, this one alone names a rights object.
FilterItemDef Department(const std::string& column = "cdepcode") {
    return {"部门编码", "部门编码", column, K::CodeList, "Department", "department", "cdepcode", "cdepname"};
}
// The empty fifth value means no rights object, so the department limit does not apply to this
// item.
FilterItemDef Warehouse(const std::string& column = "cwhcode") {
    return {"仓库编码", "仓库编码", column, K::CodeList, "", "warehouse", "cwhcode", "cwhname"};
}
FilterItemDef Person(const std::string& column = "cpersoncode") {
    return {"业务员", "业务员", column, K::CodeList, "", "person", "cpersoncode", "cpersonname"};
}
// The two column names differ on purpose: the condition is over crdcode of the target, while the
// codes offered come from cneedid of qv_xq.
FilterItemDef NeedType(const std::string& column = "crdcode") {
    return {"需求类型", "需求类型", column, K::CodeList, "", "qv_xq", "cneedid", "cneedname"};
}
FilterItemDef InventoryClass(const std::string& column = "cinvccode") {
    return {"存货分类", "存货分类", column, K::CodeList, "", "InventoryClass", "cinvccode", "cinvcname"};
}
// The source qv_invfx is also the target of a filter of its own below, so both rely on its columns
// cfxcode and cfxname.
FilterItemDef Indicator(const std::string& column = "cfxcode") {
    return {"指标编码", "指标编码", column, K::CodeList, "", "qv_invfx", "cfxcode", "cfxname"};
}
// An item without a source: any value may be entered.
FilterItemDef Free(const std::string& key, const std::string& caption, const std::string& column, K kind) {
    // The four empty strings are the rights object, the source and its two columns. The kind stays
    // independent of them: intplanstate is a CodeList item that has no source.
    return {key, caption, column, kind, "", "", "", ""};
}
// The key doubles as the caption, and FilterItems and SetItemCondition take the key. Rewording the
// label of such an item therefore changes the key callers must pass; use Free to keep the two
// apart, as cobj_p does.
FilterItemDef Plain(const std::string& key, const std::string& column, K kind) { return Free(key, key, column, kind); }

// Sub-system and name together identify a filter, so each pair must occur once here; a second
// entry with the same pair would replace the first when stored. Two filters may share a target, as
// the two over qv_kcmaterialapplist do.
std::vector<FilterDef> ModuleFilters() {
    // Each entry gives sub-system, name, target and items. The department item of the work plan
    // filter is written out because its key is "作业部门", and Department can change the column but
    // not the key.
    return {
        {"ST",
         "Tavrel单列表",
         "qv_kcmaterialapplist",
         {Plain("单据号", "ccode", K::Range), Plain("单据日期", "ddate", K::Date), Department(), Person(), NeedType(),
          Plain("存货编码", "cinvcode", K::Range), InventoryClass(), Warehouse(),
          Plain("需求日期", "dduedate", K::Date), Plain("制单人", "cmaker", K::Text),
          Plain("审核人", "chandler", K::Text)}},
        {"ST",
         "计划跟踪",
         "qv_track",
         {Plain("单据号", "ccode", K::Range), Plain("单据日期", "ddate", K::Date), Department(), Person(), NeedType(),
          Plain("存货编码", "cinvcode", K::Range), Plain("需求日期", "dduedate", K::Date)}},
        {"ST",
         "需求均衡列表",
         "qv_kcmaterialapplist",
         {Department(), Warehouse(), NeedType(), Plain("单据日期", "ddate", K::Date),
          Plain("需求日期", "dduedate", K::Date), Plain("存货编码", "cinvcode", K::Range), InventoryClass()}},
        {"ST",
         "Tavrel单表头列表",
         "qv_materialappm, qv_materialappd",
         {Plain("单据号", "qv_materialappm.ccode", K::Range), Plain("单据日期", "qv_materialappm.ddate", K::Date),
          Department("qv_materialappm.cdepcode"), Person("qv_materialappm.cpersoncode"),
          NeedType("qv_materialappm.crdcode"), Plain("存货编码", "qv_materialappd.cinvcode", K::Range),
          Plain("制单人", "qv_materialappm.cmaker", K::Text)}},
        {"EQ",
         "作业计划明细表",
         "EQ_QWorkPlan",
         {Plain("计划编号", "cplancode", K::Range),
          {"作业部门", "作业部门", "cworkdep", K::CodeList, "Department", "department", "cdepcode", "cdepname"},
          Free("cobj_p", "位置", "cobj_p", K::Text),
          Free("cobj_e", "设备", "cobj_e", K::Text),
          Free("clbcode", "工种", "clbcode", K::Text),
          Free("cworkgrpcode", "班组", "cworkgrpcode", K::Text),
          Free("ctroublecode", "故障", "ctroublecode", K::Text),
          Free("cshowinfo", "显示信息", "cshowinfo", K::Text),
          Free("intplanstate", "计划状态", "intplanstate", K::CodeList),
          Free("cmaker", "制单人", "cmaker", K::Text),
          Free("cbatch", "批次", "cbatch", K::Text)}},
        {"ST",
         "部门费用定额",
         "v_qv_informationlist",
         {Plain("单据号", "ccode", K::Range), Plain("单据日期", "ddate", K::Date), Plain("年度", "cyear", K::CodeList),
          Plain("月份", "cmonth", K::CodeList), Department(), Indicator(), Plain("制单人", "cmaker", K::Text)}},
        {"ST",
         "费用部门",
         "v_qv_depsign",
         {Department(), Plain("部门名称", "cdepname", K::Text), Plain("是否费用部门", "csign", K::CodeList)}},
        {"ST",
         "需求类型列表",
         "qv_xq",
         {Plain("需求类型编码", "cneedid", K::Range), Plain("需求类型名称", "cneedname", K::Text)}},
        {"ST",
         "材料分项指标",
         "qv_invfx",
         {Plain("指标编码", "cfxcode", K::Range), Plain("指标名称", "cfxname", K::Text)}},
        {"ST", "材料分项指标存货对照", "v_qv_invdz", {Indicator(), InventoryClass()}},
    };
}

}  // namespace

// Stores the definitions one by one in list order; an exception ends the loop, and the entries
// after it are not stored. Only filters still listed are touched, so this loop does not remove one
// that was renamed or dropped from the list.
void SeedFilterDefinitions(Connection& conn) {
    for (const auto& def : ModuleFilters()) StoreFilterDefinition(conn, def);
}

}  // namespace suite
