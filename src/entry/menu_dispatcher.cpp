/*
 * Answers from two fixed tables what a menu id opens: a window with its right and filter, or a
 * report. FindMenu knows nothing of the report ids, so a caller has to ask ReportIdOf as well
 * before it falls back on IssuingReferenceMenu. VoucherIdOfCommandLine separately takes a
 * voucher's id out of a command line.
 */
#include "entry/menu_dispatcher.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "db/right_ids.h"
#include "entry/text.h"

namespace entry {
namespace {

// The values are matched to the fields of MenuEntry by position, so the order of the three flags
// matters. FindMenu returns the first match, so a menu id may stand here only once.
const MenuEntry kMenus[] = {
    {"KY12", db::right::kOptions, "", false, "frmSet_key", true, false},
    {"KY13", db::right::kRequirementTypes, "", false, "frmQuery_key", false, false},
    {"KY30", db::right::kExpenseDepartments, "", false, "FrmDepSign_key", false, false},
    {"KY31", db::right::kIndicators, "", false, "FrmInvF_key", false, false},
    {"KY32", db::right::kIndicatorClasses, "", false, "Frminventorylist_key", false, false},
    {"KY19", db::right::kWarehouseDepartments, "", false, "FrmWhDepList_key", false, false},
    {"KY33", db::right::kQuota, "", false, "FrmInfor_key", false, true},
    {"KY34", db::right::kQuotaList, "部门费用定额", false, "FrmInforList_key", false, false},
    {"KY15", db::right::kPlan, "", false, "frmvouch_key", false, true},
    {"KY16", db::right::kPlanList, "Tavrel单列表", false, "frmvouchlist_key", false, false},
    {"KY17", db::right::kBalance, "需求均衡列表", true, "frmmatter_key", false, false},
    {"KY18", db::right::kTracking, "计划跟踪", false, "FrmTrack_key", false, false},
};

const std::pair<const char*, const char*> kReports[] = {
    {"KY21", "ST[__]b4b841e3-0c34-4e77-a8ad-2dd45a22728c"},
    {"KY22", "ST[__]b0450aea-a52a-468b-abe3-05e4f1d8d228"},
    {"KY23", "ST[__]f9455c9d-dd85-42cd-9c6c-c0bc47db5e06"},
    {"KY24", "ST[__]3314acae-f59a-487d-abb0-8ffbd6e0eb0d"},
    {"KY25", "ST[__]512781ad-4bc2-452c-b0d8-0cbaf5165130"},
};

}  // namespace

std::optional<MenuEntry> FindMenu(const std::string& menuId) {
    for (const auto& e : kMenus)
        if (menuId == e.menuId) return e;
    return std::nullopt;
}

std::string ReportIdOf(const std::string& menuId) {
    for (const auto& [menu, report] : kReports)
        if (menuId == menu) return report;
    return {};
}

MenuEntry IssuingReferenceMenu() { return {"", "", "Tavrel单表头列表", true, "frmmakevouch_key", true, false}; }

const std::vector<std::string>& ModuleMenuIds() {
    // Built from both tables on the first call and kept, windows before reports, so a new table
    // row appears here by itself.
    static const std::vector<std::string> ids = [] {
        std::vector<std::string> v;
        for (const auto& e : kMenus) v.push_back(e.menuId);
        for (const auto& [menu, report] : kReports) v.push_back(menu);
        return v;
    }();
    return ids;
}

std::string VoucherIdOfCommandLine(const std::string& cCmdLine) {
    size_t tab = cCmdLine.find('\t');
    if (tab == std::string::npos) return {};
    std::string id = cCmdLine.substr(tab + 1);
    // Without a second tab find gives npos and the rest is kept whole. "KY15", a tab, " 123 ", a
    // tab and more text give "123" after trimming.
    id = id.substr(0, id.find('\t'));
    id = Trim(id);
    // At most 18 digits always fit a signed 64-bit number. A sign, a point or an inner space makes
    // the result empty.
    bool whole = !id.empty() && id.size() <= 18 &&
                 std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isdigit(c); });
    return whole ? id : std::string();
}

}  // namespace entry
