/*
 * Answers a general filter's events according to the filter's key: the init callback prepares its
 * items, and the click callback checks the choice and copies it into the module state. A key that
 * matches no branch leaves both the filter and the state as they are. The warehouse steps depend
 * on warehousePick.byWarehouse, so that switch has to be set before the filter is shown.
 */
#include "entry/cls_filter_back.h"

#include <algorithm>

#include "entry/notify.h"
#include "entry/text.h"

namespace entry {
namespace {

const char* const kBalanceFilter = "ST[__]需求均衡列表";
const char* const kIssueHeadFilter = "ST[__]Tavrel单表头列表";
const char* const kWorkPlanFilter = "EQ[__]作业计划明细表";
const char* const kWarehouseItem = "仓库编码";

// "01\t02" becomes "01,02". The check for an unchanged choice compares with stored codes that went
// through this too, so both sides need the same conversion.
std::string TabsToCommas(std::string text) {
    std::replace(text.begin(), text.end(), '\t', ',');
    return text;
}

// Conditions handed on as text are bracketed, so that the window may splice them after "and".
std::string Bracketed(const std::string& condition) {
    // A blank condition stays empty instead of becoming "()", which would not be valid SQL. With
    // the brackets, "a = 1 or b = 2" remains one term when another condition is joined to it.
    std::string c = Trim(condition);
    return c.empty() ? c : "(" + c + ")";
}

}  // namespace

void ClsFilterBack::CallBack_FilterInit(suite::Filter& flt) {
    const std::string key = flt.FilterKey();
    if (key == kBalanceFilter) {
        flt.SetItemFlag("部门编码", -1);
        flt.SetItemFlag(kWarehouseItem, m_.warehousePick.byWarehouse ? int16_t{0} : int16_t{-1});
        flt.SetItemCondition(kWarehouseItem, "", " cwhcode in (select distinct cwhcode from qv_whdep)");
    } else if (key == kWorkPlanFilter) {
        for (const char* item : {"cobj_p", "cobj_e", "clbcode", "cworkgrpcode", "ctroublecode", "cshowinfo",
                                 "intplanstate", "cmaker", "cbatch"})
            flt.SetItemFlag(item, -1);
    }
}

void ClsFilterBack::CallBack_ValueChange(const std::string&, suite::Filter&) {}

void ClsFilterBack::CallBack_FilterClick(suite::Filter& flt, bool& Cancel) {
    const std::string key = flt.FilterKey();
    if (key == kBalanceFilter && m_.warehousePick.byWarehouse) {
        suite::FilterItem& warehouses = flt.FilterItems(kWarehouseItem);
        // The refusal returns before anything is stored, so the state still holds the previous
        // choice.
        if (Trim(warehouses.ItemValue()).empty()) {
            Notify(m_.session, "请输入仓库编码!");
            Cancel = true;
            return;
        }
        // The filter keeps the warehouses of the last balance: a person who did not choose them
        // again is told which ones the balance counts.
        if (TabsToCommas(warehouses.ItemValue()) == m_.warehousePick.codes)
            Notify(m_.session, "仓库沿用上次所选: " + TabsToCommas(warehouses.ItemValue()) + " (" +
                                   TabsToCommas(warehouses.ItemText()) + "); 换仓库: filter 仓库编码 编码");
        // Stored only after the comparison above: written earlier, the codes would always equal
        // the choice and the notice would appear every time.
        m_.warehousePick.where = Bracketed(warehouses.ItemWhere());
        m_.warehousePick.text = TabsToCommas(warehouses.ItemText());
        m_.warehousePick.codes = TabsToCommas(warehouses.ItemValue());
    } else if (key == kIssueHeadFilter) {
        m_.madeByReference.inventoryWhere = Bracketed(flt.FilterItems("存货编码").ItemWhere());
    }
}

}  // namespace entry
