/*
 * Clicks portal menus and checks which window opens, which right is claimed for it and when that
 * right is given back. The fixture registers recording or plain windows under the keys the
 * dispatcher asks for, and a click travels from the portal to the dispatcher and on to the
 * window's factory. A command line with a voucher id also drives the new window through its
 * loading calls, while list menus ask for a filter first. Rights are checked from a second station
 * on the same account.
 */
#include <gtest/gtest.h>

#include "entry/menu_dispatcher.h"
#include "entry/simple_window.h"
#include "support/portal_fixture.h"

namespace {

// A voucher window that records how the dispatcher drove it.
class RecordingVoucher : public entry::VoucherForm {
public:
    RecordingVoucher(entry::ModuleState& m, std::string key) : VoucherForm(m), key_(std::move(key)) {}
    std::string Key() const override { return key_; }
    std::string Caption() const override { return key_; }
    // Notes the mode and id as they stand at this moment, which shows that Opening was filled
    // before the call.
    void SetVoucherData() override { calls.push_back("SetVoucherData " + Opening().mode + " " + Opening().voucherId); }
    void SetTB(const std::string& zt) override { calls.push_back("SetTB " + zt); }
    void CheckSC() override { calls.push_back("CheckSC"); }
    std::vector<std::string> calls;
    std::string openModeAtLoad;

protected:
    // Kept apart from calls, so that a window opened without a voucher still has an empty call
    // list.
    void Form_Load() override { openModeAtLoad = Opening().mode; }

private:
    std::string key_;
};

struct MenuDispatcherTest : testsupport::PortalTest {
    std::vector<std::shared_ptr<RecordingVoucher>> vouchers;

    void SetUp() override {
        auto& w = *station.windows;
        // With false each call builds a new window; with true, as for the lists below, the window
        // already open is shown again. The fixture keeps a pointer to each voucher window, so a
        // test can still inspect it after the portal has let it go.
        for (const char* key : {"frmvouch_key", "FrmInfor_key"})
            w.Register(key, false, [this, key](entry::ModuleState& m) {
                auto v = std::make_shared<RecordingVoucher>(m, key);
                vouchers.push_back(v);
                return v;
            });
        for (const char* key : {"frmvouchlist_key", "frmmatter_key", "FrmTrack_key", "FrmInforList_key"})
            w.Register(key, true, [key](entry::ModuleState& m) {
                return std::make_shared<entry::FilteredWindow>(m, key, key, std::vector<std::string>{});
            });
        for (const char* key : {"frmSet_key", "frmQuery_key", "FrmDepSign_key", "FrmInvF_key", "Frminventorylist_key",
                                "FrmWhDepList_key", "frmmakevouch_key"})
            w.Register(key, true, [key](entry::ModuleState& m) {
                return std::make_shared<entry::SimpleWindow>(m, key, key, std::vector<std::string>{});
            });
    }
    void Click(const std::string& menu) { station.portal->ClickMenu(menu); }
    void Open(const std::string& menu, const std::string& id) {
        // Only the menu and the id vary between tests; the id ends up behind a tab, where the
        // dispatcher looks for it.
        std::string cmd = suite::BuildPortalCommandLine(menu, "Tavrel单", "WT", "ST093300", id);
        station.portal->RunCommand(cmd);
    }
    std::vector<std::string> TabKeys() {
        std::vector<std::string> keys;
        for (const auto& t : station.portal->Tabs()) keys.push_back(t.key);
        return keys;
    }
    // Tries to claim the right from station B and reports a refusal as held. A claim that succeeds
    // (-1) is given back at once (0), so asking leaves no claim behind.
    bool HeldElsewhere(const std::string& right) {
        suite::ScriptedUi otherUi;
        testsupport::Station other(account, "B", otherUi);
        bool granted = other.login->TaskExec(right, -1);
        if (granted) other.login->TaskExec(right, 0);
        return !granted;
    }
};

TEST_F(MenuDispatcherTest, WindowsWithoutFilterOpenAsTabsOrDialogsAndHoldTheirRight) {
    const std::tuple<const char*, const char*, const char*> menus[] = {
        {"KY13", "frmQuery_key", "ST0902"},     {"KY30", "FrmDepSign_key", "ST0906"},
        {"KY31", "FrmInvF_key", "ST090700"},    {"KY32", "Frminventorylist_key", "ST090800"},
        {"KY19", "FrmWhDepList_key", "ST091900"}, {"KY33", "FrmInfor_key", "ST090900"},
        {"KY15", "frmvouch_key", "ST093300"},
    };
    for (const auto& [menu, key, right] : menus) {
        Click(menu);
        // The earlier windows stay open during the loop, so the newest tab is the last one.
        EXPECT_EQ(TabKeys().back(), key) << menu;
        EXPECT_TRUE(HeldElsewhere(right)) << menu;
    }
    // The options dialog runs modally and gives its right back when it unloads.
    ui.ExpectModal("frmSet_key", [](suite::ModalWindow& w) { w.ModalAction("close"); });
    Click("KY12");
    EXPECT_FALSE(HeldElsewhere("ST0901"));
    // Closing a window releases the right claimed for it.
    station.portal->CloseAll();
    EXPECT_TRUE(station.portal->Tabs().empty());
    for (const auto& [menu, key, right] : menus) EXPECT_FALSE(HeldElsewhere(right)) << menu;
}

TEST_F(MenuDispatcherTest, VoucherWindowsAreNewPerCallAndOpenByCommandLine) {
    Click("KY15");
    Click("KY15");
    ASSERT_EQ(vouchers.size(), 2u);
    // A plain click passes no voucher, so the mode is already empty when the form loads and no
    // loading call follows.
    EXPECT_EQ(vouchers[0]->openModeAtLoad, "");
    EXPECT_TRUE(vouchers[0]->calls.empty());

    Open("KY15", "42");
    ASSERT_EQ(vouchers.size(), 3u);
    // The order matters here: the voucher's data is set first, then SetTB, then CheckSC.
    EXPECT_EQ(vouchers[2]->calls, (std::vector<std::string>{"SetVoucherData 申请 42", "SetTB over", "CheckSC"}));
    EXPECT_TRUE(vouchers[1]->calls.empty());
    EXPECT_EQ(vouchers[2]->Opening().voucherId, "42");

    // An id that is no whole number opens the window empty and never reaches a query.
    for (const char* bad : {"42 or 1=1", "abc", ""}) {
        Open("KY33", bad);
        EXPECT_TRUE(vouchers.back()->calls.empty()) << bad;
        EXPECT_FALSE(vouchers.back()->Opening().ById()) << bad;
        EXPECT_EQ(vouchers.back()->Opening().voucherId, "") << bad;
    }
    // Two windows from the clicks, one for id 42 and three for the unusable ids, which still open
    // a window.
    EXPECT_EQ(TabKeys().size(), 6u);
}

TEST_F(MenuDispatcherTest, FilteredListsOpenOnlyWhenTheFilterIsConfirmed) {
    // The filter value holds a quote to show that it is doubled on its way into the condition: P'1
    // becomes 'P''1'.
    ui.ExpectFilter("ST[__]Tavrel单列表", {{"单据号", {"P'1"}}});
    Click("KY16");
    ASSERT_EQ(TabKeys(), std::vector<std::string>{"frmvouchlist_key"});
    auto list = std::dynamic_pointer_cast<entry::FilteredWindow>(station.portal->Tabs()[0].form);
    EXPECT_NE(list->m_strWhere.find("'P''1'"), std::string::npos) << list->m_strWhere;

    ui.ExpectFilter("ST[__]Tavrel单列表", {});
    Click("KY16");  // the single list shown again
    EXPECT_EQ(TabKeys().size(), 1u);
    station.portal->CloseAll();

    // The click has to give up its right when the filter is cancelled, as no window exists that
    // could release it later.
    ui.ExpectFilterCancel("ST[__]Tavrel单列表");
    Click("KY16");
    EXPECT_TRUE(TabKeys().empty());
    EXPECT_FALSE(HeldElsewhere("ST093400"));
}

TEST_F(MenuDispatcherTest, BalanceReadsTheWarehouseModeBeforeItsFilter) {
    for (const char* value : {"1", "0"}) {
        account.Db().Execute("update accinformation set cvalue=? where csysid='ST' and cid='7247'", {value});
        ui.ExpectFilterCancel("ST[__]需求均衡列表");
        // Set to the opposite of what the stored value means, so the expected result can come only
        // from a fresh read. With "1" it starts false and has to end true, although the cancelled
        // filter opens no list.
        state().warehousePick.byWarehouse = std::string(value) == "0";
        Click("KY17");
        EXPECT_EQ(state().warehousePick.byWarehouse, std::string(value) == "1");
    }
}

TEST_F(MenuDispatcherTest, RefusedRightOpensNothingAndLeavesNothingClaimed) {
    suite::ScriptedUi otherUi;
    testsupport::Station other(account, "B", otherUi);
    // Station B holds the right throughout the click, and the notice has to name that station and
    // its user.
    ASSERT_TRUE(other.login->TaskExec("ST093300", -1));
    ui.ExpectNotice("[Tavrel单]正由站点 B 的用户 demo (演示用户) 使用, 请待其关闭后再试", "提示");
    Click("KY15");
    EXPECT_TRUE(TabKeys().empty());
    other.login->TaskExec("ST093300", 0);
    // With B's claim gone the right is free, so the refused click left none of its own.
    EXPECT_FALSE(HeldElsewhere("ST093300"));
}

TEST_F(MenuDispatcherTest, UnknownIdsGoToTheIssuingReferenceWindowAndReportsToTheReportService) {
    // Menu ids are case-sensitive: "ky15" is not KY15 and is handled like any unknown id.
    for (const char* id : {"ky15", "XYZ"}) {
        ui.ExpectFilterCancel("ST[__]Tavrel单表头列表");
        Click(id);
    }
    ui.ExpectFilter("ST[__]Tavrel单表头列表", {});
    // The window runs modally once the filter is confirmed, so no tab is left behind.
    ui.ExpectModal("frmmakevouch_key", [](suite::ModalWindow& w) { w.ModalAction("close"); });
    Click("KY99");
    EXPECT_TRUE(TabKeys().empty());

    // The department setting is applied anew on each click: the report call turns it to true, and
    // after the update to 0 the next click turns it to false, even though its filter is cancelled.
    account.Db().Execute("update accinformation set cvalue='1' where csysid='ST' and cid='7241'");
    Click("KY23");
    EXPECT_EQ(station.log.Count("ReportService", "OpenReport"), 1u);
    EXPECT_EQ(station.login->AuthString(), "department=true");
    account.Db().Execute("update accinformation set cvalue='0' where csysid='ST' and cid='7241'");
    ui.ExpectFilterCancel("ST[__]Tavrel单表头列表");
    Click("KY99");
    EXPECT_EQ(station.login->AuthString(), "department=false");
}

TEST_F(MenuDispatcherTest, WindowMenusWithoutBusinessObjectDoNothing) {
    state().session.business.reset();
    // Called on the main object directly, past the portal. The missing business object causes
    // neither a notice nor an exception.
    station.main->ILoginable_CallFunction("KY15", "", "", "");
    EXPECT_TRUE(TabKeys().empty());
    EXPECT_FALSE(HeldElsewhere("ST093300"));
}

TEST(CommandLineTest, VoucherIdIsTheWholeNumberBehindTheTab) {
    // The id is the field between the first tab and the next one, without outer blanks, and it
    // must consist of digits: "x\t7\ty" gives 7, while a sign or an inner blank gives an empty id.
    const std::pair<const char*, const char*> cases[] = {
        {"\t42", "42"}, {"x\t7\ty", "7"}, {"42", ""}, {"\t", ""}, {"\t4 2", ""}, {"\t-1", ""}, {"\t 9 ", "9"},
    };
    for (const auto& [line, id] : cases) EXPECT_EQ(entry::VoucherIdOfCommandLine(line), id) << line;
}

}  // namespace
