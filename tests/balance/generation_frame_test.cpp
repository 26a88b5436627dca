// What both generation modes share: the demand-date check, the template, the run's single
// transaction with its row-version guard, and the occupation of on-hand stock.
#include <gtest/gtest.h>

#include "balance/balance_fixture.h"
#include "balance/balance_support.h"
#include "db/workflow_states.h"

namespace balancetest {
namespace {

// Checks the steps around a generation run that do not depend on how its lines are formed. Most
// tests load the balance, mark rows and then change the database or the fixture's state behind the
// loaded list, so that Generate meets data that no longer agrees with what it shows. The expected
// message or dialog is registered before Generate, and the tables are read afterwards. A failed
// run has to leave them as they were before it, which ExpectNothingWritten checks.
class GenerationFrameTest : public BalanceTest {
protected:
    // Two items of 办公耗用, purchased in full: 安全帽 on rows 1-2 (subtotal 3), 中性笔 on row 4.
    void StoreTwoItems() {
        // The row numbers in the expected messages rest on this layout: the second item's subtotal
        // is row 5, after its only plan line.
        Store({1, "P001", {{11, "0202002", "3", "2026-12-20"}, {12, "0202002", "5", "2026-12-22"}, {13, "0301002", "4"}},
               "0101", "03"});
    }
    // Nothing of a run stays in the database.
    void ExpectNothingWritten() {
        // Counts whole tables, so it fits only tests that stored no requisition, log row or
        // counter of their own before the run.
        EXPECT_EQ(Column("select count(*) from pu_appvouch"), "0");
        EXPECT_EQ(Column("select count(*) from pu_appvouchs"), "0");
        EXPECT_EQ(Column("select count(*) from qv_makepuVouch"), "0");
        EXPECT_EQ(Column("select count(*) from VoucherHistory where CardNumber = '27'"), "0");
        EXPECT_EQ(Column("select count(*) from qv_MaterialAppVouchs where cpcode is not null or ctwhcode is not null"),
                  "0");
        // A rollback must also end the transaction, or later statements on this connection would
        // still run inside it.
        EXPECT_FALSE(state().Conn().InTransaction());
    }
};

TEST_F(GenerationFrameTest, APlanLineChangedSinceTheBalanceWasLoadedRollsTheWholeRunBack) {
    for (const char* mode : {"1", "0"}) {
        SCOPED_TRACE(mode);
        // Both passes store the same plan and line keys, so the first pass's rows have to go
        // first.
        Db().ExecuteScript("delete from qv_MaterialAppVouchs; delete from qv_MaterialAppVouch;");
        SetOption("7205", mode);
        StoreTwoItems();
        Load();
        if (std::string(mode) == "1") {
            MarkSubtotal("0202002");
            MarkSubtotal("0301002");
        } else {
            for (long long autoid : {11, 12, 13}) MarkRow(autoid);
        }
        Db().Execute("update qv_MaterialAppVouchs set cbatch = 'B1' where autoid = 13");
        // The guard names the plan line's own row 4 in both modes, even where the mark was on
        // subtotal row 5.
        ui().ExpectMessage("第4行,单据号[P001],存货[0301002_中性笔]不存在或已被他人修改!", suite::MsgAnswer::Ok, "");
        Generate();
        ExpectNothingWritten();
        // The list shows what the run did before the guard until the balance is loaded again.
        EXPECT_EQ(At(mode == std::string("1") ? SubtotalOf("0202002") : RowOf(12), "cbs"), "t");
    }
}

// A deleted line gives the same message as a changed one. Its row, plan code and item can still be
// named because the loaded list has them.
TEST_F(GenerationFrameTest, AVanishedPlanLineFailsTheGuardToo) {
    StoreTwoItems();
    Load();
    MarkSubtotal("0202002");
    Db().Execute("delete from qv_MaterialAppVouchs where autoid = 11");
    ui().ExpectMessage("第1行,单据号[P001],存货[0202002_安全帽]不存在或已被他人修改!", suite::MsgAnswer::Ok, "");
    Generate();
    ExpectNothingWritten();
}

// The plan as stored in the run's transaction must still be verified and open.
TEST_F(GenerationFrameTest, APlanClosedOrUnverifiedSinceTheLoadFailsTheGuardNamingItsState) {
    // Each change touches the plan header only, and each state has its own wording instead of the
    // general message about a changed line.
    const std::pair<const char*, const char*> cases[] = {
        {"ccloser = '关闭人'", "单据已关闭,不能平衡生单!"},
        {"chandler = NULL", "单据未审核,不能平衡生单!"},
    };
    for (const auto& [change, why] : cases) {
        SCOPED_TRACE(change);
        StoreTwoItems();
        Load();
        MarkSubtotal("0202002");
        Db().Execute(std::string("update qv_MaterialAppVouch set ") + change +
                     " where id = (select id from qv_MaterialAppVouchs where autoid = 11)");
        ui().ExpectMessage(std::string("第1行,单据号[P001],存货[0202002_安全帽],") + why, suite::MsgAnswer::Ok, "");
        Generate();
        ExpectNothingWritten();
        // Clears the plan so that StoreTwoItems can store the same keys for the next case.
        Db().Execute("delete from qv_MaterialAppVouchs");
        Db().Execute("delete from qv_MaterialAppVouch");
    }
}

TEST_F(GenerationFrameTest, AFailureNamesTheRowBeingProcessedAndLeavesNothing) {
    StoreTwoItems();
    Load();
    MarkSubtotal("0202002");
    MarkSubtotal("0301002");
    Db().Execute("delete from inventory where cinvcode = '0301002'");
    // This message names the marked subtotal row 5, not plan line row 4. The first item was marked
    // too and could be bought, but nothing of it may remain.
    ui().ExpectNotice("请购单生成失败,请检查第5记录!\n存货[0301002]不存在", "提示");
    Generate();
    ExpectNothingWritten();
}

TEST_F(GenerationFrameTest, DemandDatesBeforeTheBusinessDateRefuseTheRunWhenAsked) {
    struct Case {
        const char* option;
        const char* due;
        bool refused;
    };
    // The business date is 2026-12-14: a demand on that very day passes and one a day earlier is
    // refused. With the option at 0 or empty, earlier dates go through.
    const Case cases[] = {{"1", "2026-12-14", false}, {"1", "2026-12-13", true}, {"0", "2026-12-13", false},
                          {"", "2026-12-01", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " " + c.due);
        Db().ExecuteScript("delete from qv_MaterialAppVouchs; delete from qv_MaterialAppVouch; delete from pu_appvouch;"
                           " delete from pu_appvouchs;");
        SetOption("7249", c.option);
        SetOption("7219", "1");  // the refusal comes before any picker
        Store({1, "P001", {{11, "0202002", "3", c.due}}, "0101", "03"});
        Load();
        MarkSubtotal("0202002");
        if (c.refused) {
            ui().ExpectNotice("选择记录中有需求日期小于登录日期的记录,不能生单!", "提示");
        } else {
            // Reaching the purchase type picker shows that the date check let the run pass.
            // Cancelling it ends the run, so no requisition is expected in either branch.
            ui().ExpectModal("采购类型", [](suite::ModalWindow& w) { w.ModalAction("cancel"); });
        }
        Generate();
        EXPECT_EQ(Column("select count(*) from pu_appvouch"), "0");
    }
}

TEST_F(GenerationFrameTest, WithoutARequisitionTemplateNothingIsWritten) {
    StoreTwoItems();
    Load();
    MarkSubtotal("0202002");
    templateEntry.clear();
    // The record number is 0 because the run fails before it takes up any row.
    ui().ExpectNotice("请购单生成失败,请检查第0记录!\n没有请购单显示模版", "提示");
    Generate();
    ExpectNothingWritten();
}

TEST_F(GenerationFrameTest, TheOccupiedOnHandGoesIntoThePlanLineAndPerWarehouseWhenAsked) {
    for (const char* byWarehouse : {"0", "1"}) {
        SCOPED_TRACE(byWarehouse);
        Db().ExecuteScript("delete from qv_MaterialAppVouchs; delete from qv_MaterialAppVouch;"
                           " delete from qv_materialappvouchs_detail;");
        SetOption("7247", byWarehouse);
        state().warehousePick.where = std::string(byWarehouse) == "1" ? "(cwhcode in ('02', '01'))" : "";
        state().warehousePick.text = "五金库,原材料库";
        // The order of the codes decides which warehouse is drawn on first: 02, then 01.
        state().warehousePick.codes = "02,01";
        // 六角螺栓: 2500 in 02, 300 in 01.
        Store({1, "P001", {{11, "0201001", "2600"}, {12, "0201001", "100"}}});
        // The lines need 2600 + 100 = 2700 and the two warehouses hold 2500 + 300 = 2800, so stock
        // covers everything and no requisition is made.
        Load();
        MarkSubtotal("0201001");
        ExpectNothingMade();
        Generate();
        // The warehouse names and the occupied quantity reach the plan line with the option on or
        // off; only the rows per warehouse depend on it.
        EXPECT_EQ(Column("select ctwhcode || ' ' || iusecurrent from qv_MaterialAppVouchs order by autoid"),
                  "五金库,原材料库 2600|五金库,原材料库 100");
        if (std::string(byWarehouse) == "1") {
            // Lines are occupied from the lowest row up: 100 from 02 first, then 2600 from what is
            // left in 02 and the rest from 01, the last warehouse listed.
            EXPECT_EQ(Column("select qvautoid || ':' || cwhcode || ':' || iquantity from qv_materialappvouchs_detail"
                             " order by qvautoid, cwhcode desc"),
                      "11:02:2400|11:01:200|12:02:100");
        } else {
            EXPECT_EQ(Column("select count(*) from qv_materialappvouchs_detail"), "0");
        }
    }
}

TEST_F(GenerationFrameTest, TheWorkflowOfRequisitionsMarksTheHeader) {
    // The release is keyed by 27, the same value that marks the requisition counter in
    // VoucherHistory. It must exist before the run, which writes the state into the new header.
    Db().Execute("insert into q9workflow.Table_WorkFlowRelease (cbizobjectid, cacc_id, cyear, status) values"
                 " ('27', '001', '2026', 0)");
    StoreTwoItems();
    Load();
    MarkSubtotal("0202002");
    ExpectDone("0000000001");
    Generate();
    EXPECT_EQ(Column("select IsWfControlled from pu_appvouch"), db::flow::Text(db::flow::kControlled));
}

}  // namespace
}  // namespace balancetest
