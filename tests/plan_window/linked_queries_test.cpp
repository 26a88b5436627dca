// Linked documents of a shown plan: what each query opens through the portal, and what it says
// when there is nothing to open.
#include "plan_window/plan_window_fixture.h"

#include "support/document_builder.h"

namespace plantest {
namespace {

using testsupport::DocumentBuilder;
using testsupport::DocumentLine;

class LinkedQueryTest : public PlanWindowTest {
protected:
    // Plan P1 (id 1) with line 11 balanced into requisition QG7 (header 7, line 70) and taken
    // from work plan WP1 line 5, line 12 balanced without purchase; two material requisitions
    // and one outbound document made from it.
    void SetUp() override {
        Store({1, "P1", "0101", true, true, false, {{11, "0101001", "5", "5", "QG7"}, {12, "0201001", "3", "3", "BSUSCESS"}}});
        auto& db = account.Db();
        db.Execute("update qv_MaterialAppVouchs set cpautoid=70, cplancode='WP1', cplanautoid=5 where autoid=11");
        for (long long id : {7, 8})
            DocumentBuilder(db, testsupport::kPurchaseRequisition)
                .Id(id)
                .Code("QG" + std::to_string(id))
                .Line(DocumentLine(id * 10))
                .Insert();
        db.Execute("insert into EQ_QWorkPlan (cplancode, cChecker) values ('WP1', '王强')");
        DocumentBuilder(db, testsupport::kMaterialRequisition).Id(31).Code("MR31").Line(OfPlan(301)).Insert();
        DocumentBuilder(db, testsupport::kMaterialRequisition)
            .Id(30)
            .Code("MR30")
            .Line(OfPlan(302))
            .Line(OfPlan(303))
            .Insert();
        DocumentBuilder(db, testsupport::kStockRecord).Id(40).Code("CK40").Set("cvouchtype", "11").Line(OfPlan(401)).Insert();
    }
    std::vector<std::string> Opened() { return station.portal->ForeignOpens(); }
    static DocumentLine OfPlan(long long autoid) { return DocumentLine(autoid).Set("cdefine29", "P1"); }
};

using Strings = std::vector<std::string>;

TEST_F(LinkedQueryTest, EachQueryOpensItsDocumentsInTheirModules) {
    plan::FrmVouch& w = OpenPlan(1);
    Do(w, "line 1");
    Do(w, "press localvouch perview");
    Do(w, "press localvouch cplan");
    // By its code when the line has no requisition line id.
    account.Db().Execute("update qv_MaterialAppVouchs set cpautoid=NULL, cpcode='QG8' where autoid=11");
    Do(w, "press refresh");
    Do(w, "press localvouch perview");
    ui.ExpectMessage("有多张领料申请单,全部打开吗?", suite::MsgAnswer::Yes);
    Do(w, "press localvouch next");
    EXPECT_EQ(Opened(), (Strings{"open PUM030101 PU 7", "open EQ00305 EQ WP1", "open PUM030101 PU 8",
                                 "open ST0215 ST 30", "open ST0215 ST 31"}));

    ui.ExpectMessage("有多张领料申请单,全部打开吗?", suite::MsgAnswer::No);
    Do(w, "press localvouch next");
    SetOption("ST", "7245", "1");
    Do(w, "press localvouch next");
    EXPECT_EQ(Opened().size(), 6u);
    EXPECT_EQ(Opened().back(), "open ST020202 ST 40");
}

TEST_F(LinkedQueryTest, NothingToOpenIsSaidAndNothingOpens) {
    plan::FrmVouch& w = OpenPlan(1);
    account.Db().Execute("delete from EQ_QWorkPlan");
    account.Db().Execute("delete from pu_appvouchs");
    Do(w, "line 1");
    ui.ExpectNotice("不存在采购请购单!").ExpectNotice("不存在作业计划!");
    Do(w, "press localvouch perview");
    Do(w, "press localvouch cplan");
    // The no-purchase mark in any case needs no look-up; a line without work plan has none.
    Do(w, "line 2");
    ui.ExpectNotice("不存在采购请购单!").ExpectNotice("不存在作业计划!");
    Do(w, "press localvouch perview");
    Do(w, "press localvouch cplan");
    account.Db().Execute("delete from MaterialAppVouchs");
    ui.ExpectNotice("不存在领料申请单!");
    Do(w, "press localvouch next");
    EXPECT_TRUE(Opened().empty());

    // While a plan is being added the queries do nothing.
    DocumentBuilder(account.Db(), testsupport::kMaterialRequisition).Id(31).Line(OfPlan(304)).InsertLines();
    Do(w, "press add");
    w.HXToolbar1_OnCommand(0, "localvouch", "next");
    EXPECT_TRUE(Opened().empty());
}

}  // namespace
}  // namespace plantest
