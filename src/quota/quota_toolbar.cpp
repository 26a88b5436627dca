/*
 * Describes the toolbar in one table and derives everything else from it: the buttons, their
 * portal tags and the positions that are switched off together. Which commands are on offer is
 * kept only in the toolbar's own Enabled flags, and the hot keys are answered from that same
 * toolbar. Building must come before tagging and before any state change, because those look
 * buttons up by key or position. For a stored voucher being browsed, the mode is applied first and
 * the verification state after it, since mode "over" turns "check" on and "uncheck" off regardless
 * of the voucher.
 */
#include "quota/quota_toolbar.h"

#include "entry/text.h"
#include "entry/voucher_hot_keys.h"
#include "suite/controls/forms.h"

namespace quota {
namespace {

struct ButtonDef {
    const char* key;  // nullptr: a separator
    const char* caption;
    const char* toolTip;
    bool visible;
    const char* action;     // portal tag: action name; nullptr keeps the designed tag
    const char* actionSet;  // and action set
};

// Row order is toolbar position, counted from 1, and separators and hidden buttons count too. A
// row inserted above "localvouch" would push it from 29 to 30, beyond the reach of
// kCommandButtons.
constexpr ButtonDef kButtons[] = {
    {"submit1", "提交", "", false, nullptr, nullptr},
    {"print", "打印", "", true, "print", "ICOMMON"},
    {"printview", "预览", "", true, "print preview", "ICOMMON"},
    {"export", "输出", "", true, "Submit for approve", "ICOMMON"},
    {nullptr, "", "", true, nullptr, nullptr},
    {"august", "批复", "Ctrl+P批复", false, "endorse", "ICOMMON"},
    {"check", "审核", "Ctrl+U审核", true, "column", "ICOMMON"},
    {"uncheck", "弃审", "Ctrl+Q弃审", true, "Convert", "ICOMMON"},
    {"close", "关闭", "", false, "close", "ICOMMON"},
    {"open", "打开", "", false, "open", "ICOMMON"},
    {"firstpage", "首张", "Ctrl+PgUp首张", true, "first page", "ICOMMON"},
    {"prepage", "上张", "PgUp上张", true, "previous page", "ICOMMON"},
    {"nextpage", "下张", "PgDn下张", true, "next page", "ICOMMON"},
    {"lastpage", "末张", "Ctrl+PgDn末张", true, "last page", "ICOMMON"},
    {"submit", "提交", "", false, "submit", "ICOMMON"},
    {"cancel", "撤消", "", false, "Unapprove", "ICOMMON"},
    {"seekcheck", "查审", "", false, "search", "ICOMMON"},
    {"locate", "定位", "F3定位", true, "location", "ICOMMON"},
    {nullptr, "", "", true, nullptr, nullptr},
    {"refresh", "刷新", "Ctrl+R刷新", true, "refresh", "ICOMMON"},
    {"add", "增加", "F5增加", true, "add", "IEDIT"},
    {"edit", "修改", "F8修改", true, "edit", "IEDIT"},
    {"del", "删除", "Del删除", true, "delete", "IEDIT"},
    {"makevouch", "生单", "", false, "production", "IEDIT"},
    {"save", "保存", "F6保存", true, "save", "IEDIT"},
    {"back", "放弃", "Ctrl+G放弃", true, "recover", "IEDIT"},
    {"addarow", "增行", "", true, "add a row", "IEDIT"},
    {"deletearow", "删行", "", true, "delete a row", "IEDIT"},
    {"localvouch", "联查", "", false, "search", "ICOMMON"},
    {"perview", "上查", "", false, "update", "ICOMMON"},
    {"next", "下查", "", false, "Settlement now", "ICOMMON"},
    {"help", "帮助", "F1帮助", true, "help", "ICOMMON"},
};

constexpr int kCommandButtons = 29;  // the positions the "all off" rules reach

// Touches only the keys listed, so successive calls add up and a later one wins for a key named
// twice.
void Enable(suite::CommandToolbar& toolbar, std::initializer_list<const char*> keys, bool flag) {
    for (const char* key : keys) toolbar.Enable(key, flag);
}

}  // namespace

void BuildQuotaToolbar(suite::CommandToolbar& toolbar) {
    for (const ButtonDef& d : kButtons) {
        // Must be tested before the key becomes a std::string, which cannot be built from a null
        // pointer.
        if (!d.key) {
            toolbar.AddSeparator();
            continue;
        }
        const std::string key = d.key;
        suite::ToolbarButton& b = toolbar.AddButton(
            key, d.caption, d.toolTip, key == "localvouch" ? suite::ButtonStyle::Dropdown : suite::ButtonStyle::Default);
        b.Visible = d.visible;
        // "add" carries the copy item, but is no drop-down button: nobody can choose it.
        if (key == "add") b.AddMenu("Copyvouch", "复制单据").Visible = false;
        // These menu items reuse the keys of the two hidden buttons at positions 30 and 31.
        if (key == "localvouch") {
            b.AddMenu("perview", "采购请购单");
            b.AddMenu("next", "领料申请单");
        }
    }
}

void TagQuotaToolbar(suite::CommandToolbar& toolbar, suite::Business& business) {
    for (const ButtonDef& d : kButtons)
        if (d.key && d.action)
            toolbar.Buttons(d.key).Tag = business.CreatePortalToolbarTag(d.action, d.actionSet, "PortalToolbar");
}

void DisableCommandButtons(suite::CommandToolbar& toolbar) {
    // The test against Count() ends the loop early on a toolbar with fewer than 29 positions.
    for (int position = 1; position <= kCommandButtons && position <= toolbar.Count(); ++position)
        toolbar.Buttons(position).Enabled = false;
}

void OfferEmptyWindow(suite::CommandToolbar& toolbar) {
    DisableCommandButtons(toolbar);
    Enable(toolbar, {"print", "printview", "export", "lastpage", "locate", "refresh", "add", "perview", "next"}, true);
}

void ApplyToolbarMode(suite::CommandToolbar& toolbar, const std::string& ZT, const std::function<bool()>& workflowOn) {
    if (ZT == "start") {
        DisableCommandButtons(toolbar);
        Enable(toolbar, {"save", "back", "addarow", "deletearow", "makevouch"}, true);
    } else if (ZT == "over") {
        // No "all off" step is needed here: the three calls together set every button except
        // "submit1" and "help".
        Enable(toolbar,
               {"print", "printview", "export", "august", "check", "close", "firstpage", "prepage", "nextpage",
                "lastpage", "seekcheck", "locate", "refresh", "add", "edit", "del", "perview", "next", "localvouch"},
               true);
        Enable(toolbar, {"uncheck", "open", "makevouch", "save", "back", "addarow", "deletearow"}, false);
        // workflowOn must hold a callable here, as calling an empty std::function throws.
        Enable(toolbar, {"submit", "cancel"}, workflowOn());
    }
}

void ApplyQuotaStates(suite::CommandToolbar& toolbar, const ShownQuota& shown) {
    // A verifier of blanks only counts as unverified.
    if (!entry::Trim(shown.verify).empty()) {
        Enable(toolbar, {"august", "check", "submit", "cancel"}, false);
        toolbar.Enable("uncheck", true);
    } else {
        // "submit" and "cancel" are not turned back on here; they stay as the workflow answer in
        // mode "over" left them.
        Enable(toolbar, {"august", "check"}, true);
        toolbar.Enable("uncheck", false);
    }
    // Has to come last: an empty id also has an empty verifier as a rule, so the branch above has
    // just enabled "august" and "check", which this turns off again.
    if (shown.id.empty()) OfferEmptyWindow(toolbar);
}

std::optional<std::string> HotKeyCommand(int keyCode, int shift, const suite::CommandToolbar& toolbar,
                                         bool browsingStoredVoucher, std::string* meant) {
    // Adds Ctrl+C for "close" to the shared voucher keys. That button is hidden but enabled in
    // mode "over"; mode "start" disables it, and the key with it.
    return entry::VoucherHotKeyCommand(keyCode, shift, toolbar, browsingStoredVoucher,
                                       {{'C', suite::kCtrlMask, "close"}}, meant);
}

}  // namespace quota
