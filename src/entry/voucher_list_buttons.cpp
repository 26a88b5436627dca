/*
 * Supplies the button table from which a ToolbarWindow builds its toolbar, in one of two variants
 * chosen by a flag.
 */
#include "entry/voucher_list_buttons.h"

namespace entry {

std::vector<ListButton> VoucherListButtons(bool full) {
    auto tip = [full](const char* text) { return full ? text : ""; };
    // Row order is button order, and a null key makes a separator. In the visible column `full`
    // hides a button but keeps it in the toolbar, so its command can still be looked up by key.
    // The exit row has no action, so initHXToolbar leaves its design tag alone, while the other
    // buttons get a portal tag when the session has a portal.
    return {
        {nullptr, "", "", true, nullptr, nullptr},
        {"print", "打印", "", true, "print", "ICOMMON"},
        {"printview", "预览", "", true, "print preview", "ICOMMON"},
        {"export", "输出", "", true, "Submit for approve", "ICOMMON"},
        {nullptr, "", "", true, nullptr, nullptr},
        {"filter", "过滤", "F3过滤", true, "filter", "ICOMMON"},
        {"seek", "定位", "", true, "location", "ICOMMON"},
        {"filterconfig", "滤设", "", full, "setting", "ICOMMON"},
        {nullptr, "", "", true, nullptr, nullptr},
        {"selectall", "全选", tip("Ctrl+U全选"), full, "Select all", "ICOMMON"},
        {"selectno", "全消", tip("Ctrl+G全消"), full, "Select none", "ICOMMON"},
        {"column", "栏目", tip("Ctrl+M栏目"), true, "column", "ICOMMON"},
        {nullptr, "", "", true, nullptr, nullptr},
        {"refresh", "刷新", tip("Ctrl+R刷新"), true, "refresh", "ICOMMON"},
        {"help", "帮助", tip("F1帮助"), true, "help", "ICOMMON"},
        {"exit", "退出", "", full, nullptr, nullptr, full ? "ICOLUMNDIC|exit" : kExitButtonTag},
        // Shown in both: no hot key reaches the batch commands, so hidden they could not be run.
        {"pcheck", "批审", "", true, "dispose", "IEDIT"},
        {"puncheck", "批弃", "", true, "Unapprove", "IEDIT"},
    };
}

}  // namespace entry
