// The pickers of a generation run, worked through the scripted interaction service: purchase
// type, executing department with salesman, business type.
#include <gtest/gtest.h>

#include "balance/balance_fixture.h"
#include "balance/pickers.h"

namespace balancetest {
namespace {

using suite::ModalWindow;

// Windows, notices and row choices are queued before the run starts, because the run opens them
// itself and takes its answers from the queue.
class PickersTest : public BalanceTest {
protected:
    // One plan with a single line, 11, for 3 of item 0202002, marked through its subtotal row.
    // Tests change options and the item's purchaser before calling this.
    void LoadMarked() {
        Store({1, "P001", {{11, "0202002", "3"}}, "0101", "03"});
        Load();
        MarkSubtotal("0202002");
    }
    // The query has no condition, so it gives a plain value only while one requisition is stored.
    // An empty column reads as the text NULL.
    std::string Header(const std::string& column) {
        return Column("select coalesce(" + column + ", 'NULL') from pu_appvouch");
    }
};

TEST_F(PickersTest, ClosingThePurchaseTypeWithoutAChoiceStopsTheRunInBothModes) {
    for (const char* mode : {"1", "0"}) {
        SCOPED_TRACE(mode);
        SetOption("7205", mode);
        SetOption("7219", "1");
        Db().ExecuteScript("delete from qv_MaterialAppVouchs; delete from qv_MaterialAppVouch;");
        Store({1, "P001", {{11, "0202002", "3"}}, "0101", "03"});
        Load();
        // With 7205 at 1 the subtotal row is marked; with 0 the plan line itself is, found by its
        // autoid.
        if (std::string(mode) == "1")
            MarkSubtotal("0202002");
        else
            MarkRow(11);
        ui().ExpectModal("采购类型", [](ModalWindow& w) { w.ModalAction("close"); });
        Generate();
        EXPECT_EQ(state().purchase.typeOk, 0);
        EXPECT_EQ(Column("select count(*) from pu_appvouch"), "0");
        // The line still has no requisition code, so the stopped run has not used it up.
        EXPECT_EQ(Column("select coalesce(cpcode, 'NULL') from qv_MaterialAppVouchs"), "NULL");
    }
}

TEST_F(PickersTest, AConfirmedPurchaseTypeGoesIntoTheRequisition) {
    SetOption("7219", "1");
    SetOption("7207", "01");
    LoadMarked();
    ui().ExpectModal("采购类型", [](ModalWindow& w) {
        // Confirming an empty box only brings the notice below. The window stays open, so the same
        // script goes on to choose.
        w.ModalAction("ok");  // nothing chosen yet
        w.ModalAction("ref RefPU");
        w.ModalAction("ok");
    });
    ui().ExpectNotice("请选择采购类型!", "提示");
    ui().ExpectChooseRows("采购类型", std::vector<size_t>{2});  // "", "01-普通采购", "02-紧急采购"
    ExpectDone("0000000001");
    Generate();
    // Option 7207 names 01, so 02 can only have come from the window: index 2 counts from 0 and
    // the blank entry is first.
    EXPECT_EQ(Header("cPTCode"), "02");
    EXPECT_EQ(state().purchase.typeCode, "02");
}

TEST_F(PickersTest, CancellingAfterAChoiceKeepsThePurchaseTypeOfTheOption) {
    SetOption("7219", "1");
    SetOption("7207", "01");
    LoadMarked();
    ui().ExpectModal("采购类型", [](ModalWindow& w) {
        w.ModalAction("ref RefPU");
        w.ModalAction("cancel");
    });
    ui().ExpectChooseRows("采购类型", std::vector<size_t>{2});
    ExpectDone("0000000001");
    Generate();
    // The picked 02 is dropped, yet the run goes on and makes its requisition with the 01 of
    // option 7207.
    EXPECT_EQ(Header("cPTCode"), "01");
}

TEST_F(PickersTest, APurchaseTypeCodeIsTheEntryBeforeItsFirstDash) {
    Db().Execute("insert into PurchaseType (cptcode, cptname) values ('9-A', '特殊')");
    auto window = std::make_shared<balance::FrmRDtype>(state());
    window->EnsureLoaded();
    // The text has two dashes and is cut at the first, which leaves 9 and not the stored code 9-A.
    window->RefPU.SetText("9-A-特殊");
    window->Command1_Click();
    EXPECT_FALSE(window->Loaded());
    EXPECT_EQ(state().purchase.typeCode, "9");
    // A confirmed choice sets -1, where closing the window without one leaves 0.
    EXPECT_EQ(state().purchase.typeOk, -1);
}

TEST_F(PickersTest, TheExecutingDepartmentAndSalesmanGoIntoTheLine) {
    SetOption("7218", "1");
    // The item's own purchaser would take precedence over the salesman picked in the window, so it
    // is cleared.
    Db().Execute("update inventory set cPurPersonCode = null where cinvcode = '0202002'");
    LoadMarked();
    // The boxes by caption and by key in any letter case.
    ui().ExpectModal("采购执行部门", [](ModalWindow& w) {
        w.ModalAction("ok");
        w.ModalAction("ref 采购执行部门");
        w.ModalAction("ref refper");
        w.ModalAction("ok");
    });
    ui().ExpectNotice("请选择采购执行部门!", "提示");
    // End-level departments in use: 0101, 0102, 02, 03; purchasers: 004, 005.
    ui().ExpectChooseRows("部门档案", std::vector<size_t>{3});
    // Index 0 is purchaser 004, and index 3 of the departments above is 03, which gives the "03
    // 004" expected below.
    ui().ExpectChooseRows("职员档案", std::vector<size_t>{0});
    ExpectDone("0000000001");
    Generate();
    EXPECT_EQ(Column("select cdepcodeexec || ' ' || cpersoncodeexec from pu_appvouchs"), "03 004");
    EXPECT_EQ(state().purchase.exePerson, "004");
}

TEST_F(PickersTest, AnItemsOwnPurchaserComesBeforeTheExecutingSalesman) {
    SetOption("7218", "1");
    LoadMarked();
    ui().ExpectModal("采购执行部门", [](ModalWindow& w) {
        // Only the department is chosen. The salesman box stays empty, so the 005 in the line
        // comes from the item.
        w.ModalAction("ref RefPU");
        w.ModalAction("ok");
    });
    ui().ExpectChooseRows("部门档案", std::vector<size_t>{3});
    ExpectDone("0000000001");
    Generate();
    EXPECT_EQ(Column("select cdepcodeexec || ' [' || cpersoncodeexec || ']' from pu_appvouchs"), "03 [005]");
    EXPECT_EQ(state().purchase.exePerson, "");
}

TEST_F(PickersTest, ASalesmanChosenInOneRunDoesNotCarryIntoTheNext) {
    // With the item's purchaser left in place, the line would be filled from it and a salesman
    // carried over would not show.
    Db().Execute("update inventory set cPurPersonCode = null where cinvcode = '0202002'");
    // A run with option 7218 chose salesman 004; the next one runs without the option.
    state().purchase.exeDepCode = "03";
    state().purchase.exePerson = "004";
    LoadMarked();
    ExpectDone("0000000001");
    Generate();
    // Joining text with a null gives null in SQL, so each column needs its own fallback.
    EXPECT_EQ(Column("select coalesce(cdepcodeexec, 'NULL') || ' [' || coalesce(cpersoncodeexec, '') || ']'"
                     " from pu_appvouchs"),
              "NULL []");
    // The run itself empties the salesman left in the state, even though no window was opened.
    EXPECT_EQ(state().purchase.exePerson, "");
}

TEST_F(PickersTest, CancellingTheExecutingDepartmentStopsTheRun) {
    SetOption("7218", "1");
    LoadMarked();
    ui().ExpectModal("采购执行部门", [](ModalWindow& w) { w.ModalAction("cancel"); });
    Generate();
    EXPECT_EQ(Column("select count(*) from pu_appvouch"), "0");
}

TEST_F(PickersTest, TheBusinessTypeIsOrdinaryPurchaseUnlessAnotherIsConfirmed) {
    SetOption("7240", "1");
    LoadMarked();
    ui().ExpectModal("业务类型", [](ModalWindow& w) {
        w.ModalAction("ok");  // an empty box keeps the window open without a word
        // Leaving this window by Esc does not stop the run, unlike cancelling the executing
        // department; the type falls back to 普通采购.
        w.ModalAction("key Esc");
    });
    ExpectDone("0000000001");
    Generate();
    EXPECT_EQ(Header("cBusType"), "普通采购");

    // Removing the first requisition leaves Header one row to read, and clearing cpcode lets the
    // line be balanced again. The next number is still 0000000002.
    Db().ExecuteScript("delete from pu_appvouch; delete from pu_appvouchs; update qv_MaterialAppVouchs set cpcode = null;");
    Load();
    MarkSubtotal("0202002");
    ui().ExpectModal("业务类型", [](ModalWindow& w) {
        w.ModalAction("ref RefPU");
        w.ModalAction("ok");
    });
    ui().ExpectChooseRows("业务类型", std::vector<size_t>{2});  // "", 普通采购, 直运采购
    ExpectDone("0000000002");
    Generate();
    EXPECT_EQ(Header("cBusType"), "直运采购");
}

TEST_F(PickersTest, ManagedPurchaseIsOfferedOnlyWhenThePurchasingOptionSaysTrue) {
    struct Case {
        const char* value;
        bool offered;
    };
    for (const Case& c : {Case{"TRUE", true}, Case{"true", true}, Case{"1", false}, Case{"false", false}}) {
        // The option is set before a new window is loaded for each case, so the entries are built
        // under that value.
        SetOption("8505", c.value, "PU");
        auto window = std::make_shared<balance::FrmObject>(state());
        window->EnsureLoaded();
        bool offered = false;
        // The whole list is searched, so the entry's position does not matter.
        for (const auto& e : window->RefPU.Entries()) offered = offered || e.code == "代管采购";
        EXPECT_EQ(offered, c.offered) << c.value;
        EXPECT_EQ(window->RefPU.Entries().front().code, "");
        window->Unload();
    }
}

}  // namespace
}  // namespace balancetest
