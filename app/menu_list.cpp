/*
 * Prints the menu map with the user's rights, and turns a typed menu id into the one to click.
 */
#include "app/menu_list.h"

#include "entry/menu_map.h"
#include "suite/services/function_rights.h"
#include "suite/base/text_table.h"

namespace app {

void ListMenus(Station& station, std::ostream& out) {
    auto conn = suite::OpenConnection(station.Config().connectionText);
    const std::string& user = station.Config().userId;
    std::vector<std::vector<std::string>> rows{{"菜单", "标题", "打开", "权限", "可用"}};
    for (const entry::MenuMapRow& m : entry::MenuMap()) {
        // An entry without a right id is open to everyone; it skips the rights query and shows "-"
        // in the rights column.
        const bool may = m.rightId.empty() || suite::MayRunFunction(*conn, user, m.rightId);
        rows.push_back({m.menuId, m.title, m.opens, m.rightId.empty() ? "-" : m.rightId, may ? "是" : "否"});
    }
    out << "菜单 (" << user << ")\n" << suite::DrawTextTable(rows);
}

std::string MenuIdToClick(Station& station, const std::string& typed) {
    std::string id = entry::ModuleMenuIdOf(typed);
    if (!id.empty()) return id;
    // An unknown id is not refused: after the notice it is passed on unchanged.
    station.Ui().MessageBox(typed + " 不是本模块的菜单编号, 按其他编号打开发料参照窗口 (menu 列出菜单)", "门户",
                            suite::MsgIcon::Information, suite::MsgButtons::Ok);
    return typed;
}

}  // namespace app
