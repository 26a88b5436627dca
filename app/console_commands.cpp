// The console's commands as one table: the dispatcher finds a line's row here and `help` prints
// the same rows, so what the console accepts and what help lists cannot drift apart.
#include "app/console.h"

#include <algorithm>
#include <sstream>

#include "suite/base/error.h"

namespace app {

// The table is built on the first call and kept until the program ends, so the pointers that
// FindCommand hands out stay valid. Its order matters twice: help prints the rows as they stand,
// and FindCommand keeps the first of several rows that fit equally. Rows of one group must stand
// together, or CommandsText prints the group's heading a second time.
const std::vector<Console::Command>& Console::Commands() {
    using C = Console;
    // A row with an empty `sub` takes its verb with whatever follows; a row with a `sub` is meant
    // for that first word. Thus "expect screen" has its own row, while "expect" before other text
    // falls to the row without `sub` and is compared with the last notice. Many rows share
    // RunWindowAction: it passes the whole action on, and the window tells the words apart.
    static const std::vector<Command> table = {
        {"控制台", "help", "", "[commands]", "当前窗口的帮助与全部命令; help commands 只列命令", &C::RunHelp},
        {"控制台", "menu", "", "[编号 [单据号]]", "不写编号列出菜单; 写编号打开该菜单的窗口", &C::RunMenu},
        {"控制台", "station", "", "名称 [用户]", "换到 (或新开) 一个工作站", &C::RunStation},
        {"控制台", "tab", "", "[N]", "列出窗口页签, 或换到第 N 个", &C::RunTab},
        {"控制台", "show", "", "", "再画一次当前窗口 (对话框中也可用)", &C::RunShow},
        {"控制台", "keys", "", "", "列出当前单据的表头和表体项目, 或卡片与选项的项目 (键与名称)", &C::RunKeys},
        {"控制台", "close", "", "", "关闭当前窗口", &C::RunClose},
        {"控制台", "quit", "", "", "关闭所有窗口并退出", &C::RunQuit},

        {"窗口操作", "press", "", "按钮 [子项]", "按工具栏按钮 (如 press save, press add Copyvouch)", &C::RunWindowAction},
        {"窗口操作", "key", "", "按键", "按热键 (如 key F1, key Ctrl+P, key PgDn)", &C::RunWindowAction},
        {"窗口操作", "head", "", "项目 值", "填表头项目 (键或名称)", &C::RunWindowAction},
        {"窗口操作", "cell", "", "行 项目 值", "填表体单元格 (键或名称)", &C::RunWindowAction},
        {"窗口操作", "line", "", "N", "选表体或列表的第 N 行", &C::RunWindowAction},
        {"窗口操作", "line", "doc", "N", "计划跟踪: 选下游单据窗格的第 N 行", &C::RunWindowAction},
        {"窗口操作", "refer", "head", "项目", "打开表头项目的参照", &C::RunWindowAction},
        {"窗口操作", "refer", "cell", "行 项目", "打开单元格的参照", &C::RunWindowAction},
        {"窗口操作", "refer", "", "N", "过滤窗口: 打开第 N 个输入框的参照", &C::RunWindowAction},
        {"窗口操作", "mark", "", "N[,N…]", "选中列表行 (生单参照: mark line N 选表体)", &C::RunWindowAction},
        {"窗口操作", "unmark", "", "N[,N…]", "取消选中列表行", &C::RunWindowAction},
        {"窗口操作", "open", "", "N", "打开列表第 N 行的单据", &C::RunWindowAction},
        {"窗口操作", "open", "doc", "N", "计划跟踪: 打开下游单据窗格第 N 行的单据", &C::RunWindowAction},
        {"窗口操作", "click", "head", "[left|right]", "单击表头 (right: 右键菜单)", &C::RunWindowAction},
        {"窗口操作", "click", "lines", "[left|right]", "单击表体 (right: 右键菜单)", &C::RunWindowAction},
        {"窗口操作", "click", "page", "N|first|prev|next|last", "列表翻页", &C::RunWindowAction},
        {"窗口操作", "click", "kind", "N", "计划跟踪: 选下游单据的种类 (02 请购单 … 08 出库单)", &C::RunWindowAction},
        {"窗口操作", "click", "node", "键", "对照表: 选左边树的节点", &C::RunWindowAction},
        {"窗口操作", "buttons", "", "键[,键…]", "检查可按的按钮恰是这些", &C::RunWindowAction},
        {"窗口操作", "printset", "", "", "计划单与费用定额: 打开打印设置 (纸张、方向、页边距), 存入所选打印模版",
         &C::RunWindowAction},
        {"窗口操作", "deleteline", "", "N", "库存与采购单据: 删除第 N 行", &C::RunWindowAction},
        {"窗口操作", "plugin", "", "", "库存与采购单据: 打开模块的生单菜单", &C::RunWindowAction},
        {"窗口操作", "button", "", "键", "库存与采购单据: 按自定义按钮", &C::RunWindowAction},
        {"窗口操作", "template", "", "名称", "库存与采购单据: 换单据模板; 汇总平衡: 换请购单显示模版", &C::RunWindowAction},
        {"窗口操作", "inv", "", "列表操作", "指标存货对照: 对存货列表操作 (如 inv mark 1)", &C::RunWindowAction},
        {"窗口操作", "valuation", "", "计价方式", "Tavrel导入: 选存货计价方式", &C::RunWindowAction},

        {"对话框", "ok", "", "", "确认对话框 (如生成请购单前的采购类型)", &C::RunWindowAction},
        {"对话框", "cancel", "", "", "取消对话框", &C::RunWindowAction},
        {"对话框", "ref", "", "框", "打开对话框中该框的参照", &C::RunWindowAction},
        {"对话框", "type", "", "框 文本", "在对话框的框中直接输入", &C::RunWindowAction},
        {"对话框", "box", "", "N 文本", "在第 N 个输入框中输入", &C::RunWindowAction},
        {"对话框", "enter", "", "N", "在第 N 个输入框按回车", &C::RunWindowAction},
        {"对话框", "focus", "", "N", "把焦点移到第 N 个输入框", &C::RunWindowAction},
        {"对话框", "leave", "", "N", "离开第 N 个输入框", &C::RunWindowAction},
        {"对话框", "check", "", "on|off", "勾选或取消对话框的复选框", &C::RunWindowAction},

        {"回答", "answer", "", "yes|no|cancel|ok", "回答提问", &C::RunAnswer},
        {"回答", "filter", "", "项目 值 | ok | cancel", "过滤条件: 设项目的值, 确定或取消", &C::RunAnswer},
        {"回答", "pick", "", "N[,N…] | cancel", "参照: 选第 N 行", &C::RunAnswer},
        {"回答", "file", "", "路径 | cancel", "选择文件", &C::RunAnswer},
        {"回答", "column", "", "栏目 show|hide|width N|order N | ok | cancel", "栏目设置", &C::RunAnswer},
        {"回答", "find", "", "栏目 文本 | cancel", "定位: 在栏目中找文本", &C::RunAnswer},
        {"回答", "menu", "none", "", "右键菜单: 不选 (选一项: menu 键)", &C::RunAnswer},

        {"库存与采购单据", "doc", "", "requisition|outbound|receipt|purchase|order [单据号]",
         "打开领料申请单、材料出库单、采购入库单、请购单或采购订单", &C::RunDoc},
        {"账套", "decimals", "", "[数量|单价|件数|换算率 位数]",
         "账套的小数位数 (选项 AA 19, 20, 42, 43): 不写列出, 写则设为 0 至 6 位", &C::RunDecimals},
        {"审批流", "flow", "release", "单据类型", "发布单据类型的审批流 (计划: flow release 7201)", &C::RunFlow},
        {"审批流", "flow", "approver", "单据类型 [用户…]",
         "指定审批流的审批人, 代替原有的 (flow approver 7201 wang); 不写用户则列出现有审批人", &C::RunFlow},
        {"审批流", "tasks", "", "[用户]", "列出用户待审批的计划", &C::RunTasks},
        {"审批流", "approve", "", "单据号 agree|disagree|reject|undo", "审批人处理计划", &C::RunApprove},

        {"检查", "expect", "screen", "文本", "当前窗口中有这段文本", &C::RunExpectScreen},
        {"检查", "expect", "output", "文本", "上一命令的输出中有这段文本", &C::RunExpectOutput},
        {"检查", "expect", "planline", "单据号 行号 字段 值", "计划行存储的值", &C::RunExpectPlanLine},
        {"检查", "expect", "head", "项目 文本", "表头项目显示的文本", &C::RunExpectShown},
        {"检查", "expect", "cell", "行 项目 文本", "表体或列表单元格显示的文本", &C::RunExpectShown},
        {"检查", "expect", "column", "栏目 shown|hidden", "列表栏目显示或隐藏", &C::RunExpectColumn},
        {"检查", "expect", "", "文本", "上一条提示的文本 (\\n 代表换行)", &C::RunExpectNotice},
    };
    return table;
}

// Finds the row in one pass, by this preference: the row whose `sub` is the line's first word,
// then the verb's row without `sub`, then the verb's first row that runs RunWindowAction. "line
// doc 2" takes the "doc" row although the plain "line" row stands before it, "refer 2" takes the
// plain "refer" row, and "click foo" reaches the window through the first "click" row.
const Console::Command* Console::FindCommand(const suite::FormAction& a) {
    const Command* any = nullptr;
    const Command* forwarded = nullptr;
    for (const Command& c : Commands()) {
        if (a.verb != c.verb) continue;
        // An exact first word ends the search. So "menu none" goes to RunAnswer and is not taken
        // by RunMenu as the menu number "none".
        if (*c.sub && a.Arg(0) == c.sub) return &c;
        // Only remembered, not returned, because a later row may still match the first word
        // exactly.
        if (!*c.sub && !any) any = &c;
        // Limited to window actions on purpose of the fallback: "flow foo" matches no `sub`, its
        // rows run RunFlow, and so the result is nullptr and Execute reports an unknown command
        // instead of releasing a flow.
        if (c.run == &Console::RunWindowAction && !forwarded) forwarded = &c;
    }
    // A window verb whose first word the table does not spell out is the window's to judge.
    return any ? any : forwarded;
}

std::string Console::CommandsText() {
    std::ostringstream out;
    out << "控制台命令 (一行一条; 脚本中 # 开头的行是注释):\n";
    std::string group;
    for (const Command& c : Commands()) {
        // `group` is a std::string, so this compares the characters and not two pointers; equal
        // group names written in separate rows count as one group. It starts empty, so the first
        // row prints its heading.
        if (c.group != group) {
            group = c.group;
            out << group << ":\n";
        }
        // An empty `sub` or `args` adds no blank: the "show" row gives "show", and the row of
        // "line", "doc" and "N" gives "line doc N".
        std::string usage = std::string(c.verb) + (*c.sub ? std::string(" ") + c.sub : "") +
                            (*c.args ? std::string(" ") + c.args : "");
        out << "  " << usage;
        // Columns by display width are not needed: two blanks and a dash read as well.
        out << "  — " << c.help << "\n";
    }
    return out.str();
}

}  // namespace app
