/*
 * Runs the two callbacks of ClsFilterBack against a fake filter and a scripted state.
 * CallBack_FilterInit picks by the filter's key which items to flag and which condition to set,
 * and the fake records both in call order. CallBack_FilterClick reads the chosen items back from
 * the fake, may cancel, and writes the warehouse or inventory choice into the state. The warehouse
 * values start as old texts, so a click that leaves them alone differs visibly from one that
 * empties them.
 */
#include <gtest/gtest.h>

#include <map>

#include "entry/cls_filter_back.h"
#include "support/scripted_state.h"

namespace {

struct FakeItem : suite::FilterItem {
    FakeItem() = default;
    FakeItem(std::string v, std::string t, std::string w)
        : value(std::move(v)), text(std::move(t)), where(std::move(w)) {}
    std::string value, text, where;
    std::string ItemValue() const override { return value; }
    std::string ItemText() const override { return text; }
    std::string ItemWhere() const override { return where; }
};

// A filter object that records what the callbacks set.
struct FakeFilter : suite::Filter {
    explicit FakeFilter(std::string key) : key(std::move(key)) {}
    std::string key;
    std::vector<std::pair<std::string, int16_t>> flags;
    std::vector<std::pair<std::string, std::string>> conditions;
    std::map<std::string, FakeItem> items;

    std::string FilterKey() const override { return key; }
    void SetItemFlag(const std::string& itemKey, int16_t flag) override { flags.emplace_back(itemKey, flag); }
    void SetItemCondition(const std::string& itemKey, const std::string&, const std::string& sql) override {
        conditions.emplace_back(itemKey, sql);
    }
    // An item the test did not supply raises error 5, so a callback that looks up an unexpected
    // key does not pass unnoticed.
    suite::FilterItem& FilterItems(const std::string& itemKey) override {
        auto it = items.find(itemKey);
        if (it == items.end()) throw suite::Error(5, "no item " + itemKey);
        return it->second;
    }
};

using Flags = std::vector<std::pair<std::string, int16_t>>;
const char* kBalance = "ST[__]需求均衡列表";

struct ClsFilterBackTest : testsupport::ScriptedModuleTest {
    ClsFilterBackTest() {
        state().warehousePick.where = "old where";
        state().warehousePick.text = "old text";
        state().warehousePick.codes = "old codes";
    }
    // Returns whether the click was cancelled. The callback object is made anew for each call, so
    // only the state carries anything from one click to the next.
    bool Click(FakeFilter& flt) {
        bool cancel = false;
        entry::ClsFilterBack(state()).CallBack_FilterClick(flt, cancel);
        return cancel;
    }
    void ExpectWarehouseValues(const std::string& where, const std::string& text, const std::string& codes) {
        EXPECT_EQ(state().warehousePick.where, where);
        EXPECT_EQ(state().warehousePick.text, text);
        EXPECT_EQ(state().warehousePick.codes, codes);
    }
};

TEST_F(ClsFilterBackTest, SetUpFlagsTheItemsOfTheBalanceAndWorkPlanFilters) {
    const std::string warehouses = " cwhcode in (select distinct cwhcode from qv_whdep)";
    // The mode changes only the warehouse item's flag, 0 with byWarehouse and -1 without; its
    // condition is set in both modes.
    for (bool whMode : {false, true}) {
        state().warehousePick.byWarehouse = whMode;
        FakeFilter balance(kBalance);
        entry::ClsFilterBack(state()).CallBack_FilterInit(balance);
        EXPECT_EQ(balance.flags, (Flags{{"部门编码", -1}, {"仓库编码", whMode ? int16_t{0} : int16_t{-1}}}));
        EXPECT_EQ(balance.conditions, (std::vector<std::pair<std::string, std::string>>{{"仓库编码", warehouses}}));
    }

    FakeFilter workPlan("EQ[__]作业计划明细表");
    entry::ClsFilterBack(state()).CallBack_FilterInit(workPlan);
    Flags nine;
    for (const char* item : {"cobj_p", "cobj_e", "clbcode", "cworkgrpcode", "ctroublecode", "cshowinfo",
                             "intplanstate", "cmaker", "cbatch"})
        nine.emplace_back(item, -1);
    EXPECT_EQ(workPlan.flags, nine);
    // This filter holds no items, so a click that looked one up would meet error 5.
    EXPECT_FALSE(Click(workPlan));

    // The key must match exactly: another list's name, a trailing blank and a lower-case prefix
    // each leave the filter without flags.
    for (const char* other : {"ST[__]Tavrel单列表", "ST[__]需求均衡列表 ", "st[__]需求均衡列表"}) {
        FakeFilter flt(other);
        entry::ClsFilterBack(state()).CallBack_FilterInit(flt);
        EXPECT_TRUE(flt.flags.empty()) << other;
    }
}

TEST_F(ClsFilterBackTest, WarehouseModeNeedsAWarehouseAndKeepsTheChoice) {
    state().warehousePick.byWarehouse = true;
    FakeFilter flt(kBalance);
    // The item exists but is empty, which stands for no warehouse chosen. The click is then
    // cancelled with the notice and the old values stay.
    flt.items["仓库编码"] = {};
    ui().ExpectNotice("请输入仓库编码!", "提示");
    EXPECT_TRUE(Click(flt));
    ExpectWarehouseValues("old where", "old text", "old codes");

    flt.items["仓库编码"] = FakeItem("01\t03", "原料库\t成品库", " cwhcode in ('01','03')");
    EXPECT_FALSE(Click(flt));
    // Tabs between several choices become commas, "01\t03" giving "01,03", and the condition loses
    // its leading blank and gains brackets.
    ExpectWarehouseValues("(cwhcode in ('01','03'))", "原料库,成品库", "01,03");
}

TEST_F(ClsFilterBackTest, OutsideWarehouseModeTheWarehouseValuesStay) {
    state().warehousePick.byWarehouse = false;
    FakeFilter flt(kBalance);
    // Outside warehouse mode an empty choice is not refused, and the filled one after it is not
    // copied into the state either.
    flt.items["仓库编码"] = FakeItem("", "", "");
    EXPECT_FALSE(Click(flt));
    flt.items["仓库编码"] = FakeItem("01", "原料库", " cwhcode in ('01')");
    EXPECT_FALSE(Click(flt));
    ExpectWarehouseValues("old where", "old text", "old codes");
}

TEST_F(ClsFilterBackTest, IssuingFilterLeavesTheInventoryCondition) {
    FakeFilter flt("ST[__]Tavrel单表头列表");
    flt.items["存货编码"] = FakeItem("A\tB", "a\tb", " cinvcode in ('A','B')");
    EXPECT_FALSE(Click(flt));
    EXPECT_EQ(state().madeByReference.inventoryWhere, "(cinvcode in ('A','B'))");

    // Unlike the warehouse choice, an empty inventory choice is accepted and clears the earlier
    // condition, leaving an empty text and not a bare "()".
    flt.items["存货编码"] = {};
    EXPECT_FALSE(Click(flt));
    EXPECT_EQ(state().madeByReference.inventoryWhere, "");
}

}  // namespace
