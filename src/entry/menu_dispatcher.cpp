#include "entry/menu_dispatcher.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "entry/text.h"

namespace entry {
namespace {

const MenuEntry kMenus[] = {
    {"KY12", "ST0901", "", false, "frmSet_key", true, false},
    {"KY13", "ST0902", "", false, "frmQuery_key", false, false},
    {"KY30", "ST0906", "", false, "FrmDepSign_key", false, false},
    {"KY31", "ST090700", "", false, "FrmInvF_key", false, false},
    {"KY32", "ST090800", "", false, "Frminventorylist_key", false, false},
    {"KY19", "ST091900", "", false, "FrmWhDepList_key", false, false},
    {"KY33", "ST090900", "", false, "FrmInfor_key", false, true},
    {"KY34", "ST0910", "部门费用定额", false, "FrmInforList_key", false, false},
    {"KY15", "ST093300", "", false, "frmvouch_key", false, true},
    {"KY16", "ST093400", "Tavrel单列表", false, "frmvouchlist_key", false, false},
    {"KY17", "ST093500", "需求均衡列表", true, "frmmatter_key", false, false},
    {"KY18", "ST093601", "计划跟踪", false, "FrmTrack_key", false, false},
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
    id = id.substr(0, id.find('\t'));
    id = Trim(id);
    bool whole = !id.empty() && id.size() <= 18 &&
                 std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isdigit(c); });
    return whole ? id : std::string();
}

}  // namespace entry
