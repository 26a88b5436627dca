/*
 * Builds one table of the module's menus on first use and answers two lookups. The fixed
 * descriptions are joined with the rights FindMenu gives, then come the suite reports found among
 * the dispatcher's ids, then the catch-all row. FunctionTitle searches the finished table, while
 * ModuleMenuIdOf goes straight to the dispatcher's id list.
 */
#include "entry/menu_map.h"

#include <cctype>

#include "entry/menu_dispatcher.h"
#include "entry/text.h"
#include "suite/services/report_service.h"

namespace entry {
namespace {

struct Described {
    const char* menuId;
    const char* title;
    const char* opens;
};

// Each id must be known to FindMenu, because MenuMap dereferences its result.
const Described kDescribed[] = {
    {"KY12", "Tavrel选项", "选项对话框"},
    {"KY13", "需求类型", "需求类型列表 (卡片由增加、修改打开)"},
    {"KY30", "费用部门指定", "费用部门列表"},
    {"KY31", "材料分项指标", "指标列表 (卡片由增加、修改打开)"},
    {"KY32", "材料分项指标存货对照", "指标与存货分类对照列表"},
    {"KY19", "仓库部门对照表", "仓库与部门对照列表"},
    {"KY33", "部门费用定额", "新的费用定额单窗口"},
    {"KY34", "部门费用定额列表", "过滤, 然后定额列表"},
    {"KY15", "Tavrel单", "新的计划单窗口"},
    {"KY16", "Tavrel单列表", "过滤, 然后计划列表"},
    {"KY17", "需求汇总平衡", "过滤, 然后汇总平衡与请购"},
    {"KY18", "计划跟踪", "过滤, 然后计划跟踪"},
};

}  // namespace

const std::vector<MenuMapRow>& MenuMap() {
    static const std::vector<MenuMapRow> rows = [] {
        std::vector<MenuMapRow> v;
        for (const auto& d : kDescribed) v.push_back({d.menuId, d.title, d.opens, FindMenu(d.menuId)->rightId});
        for (const std::string& id : ModuleMenuIds()) {
            const std::string report = ReportIdOf(id);
            if (report.empty()) continue;
            v.push_back({id, "套件报表", "不开本模块的窗口: 套件的" + suite::SuiteReportTitle(report), ""});
        }
        const MenuEntry issuing = IssuingReferenceMenu();
        v.push_back({"*", "领料申请单参照Tavrel生单",
                     std::string("其他任何编号: 过滤 ") + issuing.filterName + ", 然后发料参照窗口", ""});
        return v;
    }();
    return rows;
}

// Two passes, so an exact match wins over an earlier row that only shares six characters. The size
// test in the second keeps rows with an empty right, the reports and the catch-all, from matching.
std::string FunctionTitle(const std::string& rightId) {
    for (const MenuMapRow& row : MenuMap())
        if (row.rightId == rightId) return row.title;
    for (const MenuMapRow& row : MenuMap())
        if (row.rightId.size() >= 6 && rightId.compare(0, 6, row.rightId, 0, 6) == 0) return row.title;
    return "功能 " + rightId;
}

std::string ModuleMenuIdOf(const std::string& typed) {
    const std::string upper = Upper(typed);
    for (const std::string& id : ModuleMenuIds())
        if (Upper(id) == upper) return id;
    return {};
}

}  // namespace entry
