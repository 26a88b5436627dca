/*
 * Saves material requisitions and outbound documents through their windows and checks which ones
 * the plans allow, and with what words the others are refused. The fixture stores two plans and
 * two requisitions, and the limits quoted in the refusals are worked out from those figures. A
 * test sets the numbered options its rule depends on, fills a window with NewDocument or opens a
 * stored document, and passes the expected refusal to SaveExpecting or DeleteConfirmed. An empty
 * or omitted refusal means the action must go through. Several tests then read the stored rows to
 * confirm that a refused action changed nothing.
 */
#include <gtest/gtest.h>

#include <map>

#include "issue/issue_fixture.h"
#include "suite/services/data_rights.h"
#include "support/document_builder.h"

namespace issuetest {
namespace {

using Kind = suite::HostVoucherKind;

// One row of the table in DocumentsAreHeldAgainstThePlans: the options and document to try, and
// the outcome expected of the save.
struct SaveCase {
    const char* name;
    // Options by number, laid over a base in which the five options the loop knows are all "0"; an
    // empty map therefore means that all five are "0".
    std::map<std::string, std::string> options;
    Kind kind;
    // Each line gives item, quantity, plan code and plan line key. Two empty strings at the end
    // make a line without a plan.
    std::vector<HostLine> lines;
    bool madeFromPlans;  // outbound documents: cbuscode "Tavrel生单"; otherwise typed
    // The warehouse matters to the cases with option 7247 on: "01" is mapped to the document's
    // department and "04" is not.
    std::string warehouse;
    std::string refusal;  // empty: the save goes through
};

struct SaveChecksTest : IssueTest {
    void SetUp() override {
        // Plan line 121 (0101001, outbound excess 5%) approved 10, already requested 4 + 3 by two
        // stored requisitions; plan line 131 (0101003, no outbound excess) approved 6.
        StorePlan({12, "P12"}, {{121, "0101001", "10"}});
        StorePlan({13, "P13"}, {{131, "0101003", "6"}});
        // The ids are relied on later: the case loop's clean-up keeps requisitions 1 and 2, and
        // AnEditedLineIsNotCountedTwice opens requisition 1 and reads its line by key 11.
        StoreRequisition(1, {{11, {"0101001", "4", "P12", "121"}}});
        StoreRequisition(2, {{21, {"0101001", "3", "P12", "121"}}});
    }
};

// Runs every case against the same stored plans, so each pass must put back the options and the
// document lines it changed. Option 7211 is tried in several spellings: "0" and FALSE in any of
// the three letter cases hold a document to its plan, while "TRUE" and an empty value let it be
// exceeded.
TEST_F(SaveChecksTest, DocumentsAreHeldAgainstThePlans) {
    // A requisition is measured against the approved quantity less what stored requisitions ask:
    // 10 - 7 = 3. An outbound document is not reduced by those requisitions, so its limit is 10,
    // or 10 x 1.05 = 10.5 with option 7246 on. Reaching the limit passes and only going over it is
    // refused: 10.5 goes through where 10.6 does not. Lines naming the same plan line are summed
    // first, so 6 and 5 are refused as 11 although each would pass alone.
    const SaveCase cases[] = {
        {"what is left may be asked for", {}, Kind::MaterialRequisition, {{"0101001", "3", "P12", "121"}}, false, "01", ""},
        {"more than is left is refused",
         {}, Kind::MaterialRequisition, {{"0101001", "3.5", "P12", "121"}}, false, "01",
         "有超Tavrel申请记录!--存货(0101001)申请量3.5>3"},
        {"a line without a plan does not end the examination",
         {}, Kind::MaterialRequisition,
         {{"0101001", "1", "P12", "121"}, {"0101002", "1", "", ""}, {"0101003", "50", "P13", "131"}}, false, "01",
         "有超Tavrel申请记录!--存货(0101003)申请量50>6"},
        {"two lines of one plan line together may not ask for more than is left",
         {}, Kind::MaterialRequisition, {{"0101001", "2", "P12", "121"}, {"0101001", "2", "P12", "121"}}, false,
         "01", "有超Tavrel申请记录!--存货(0101001)申请量4>3"},
        {"two lines of one plan line within what is left pass",
         {}, Kind::MaterialRequisition, {{"0101001", "1.5", "P12", "121"}, {"0101001", "1.5", "P12", "121"}}, false,
         "01", ""},
        {"lines of other plan lines are not added together",
         {}, Kind::MaterialRequisition, {{"0101001", "3", "P12", "121"}, {"0101003", "6", "P13", "131"}}, false,
         "01", ""},
        {"two outbound lines of one plan line are summed too",
         {{"7245", "1"}}, Kind::MaterialOutbound, {{"0101001", "6", "P12", "121"}, {"0101001", "5", "P12", "121"}},
         true, "01", "有超Tavrel出库记录!--存货(0101001)出库量11>10"},
        {"requisitions must come from a plan",
         {{"7235", "1"}}, Kind::MaterialRequisition, {{"0101002", "1", "", ""}}, false, "01",
         "领料申请单必须依据Tavrel生成!"},
        {"the plan may be exceeded", {{"7211", "TRUE"}}, Kind::MaterialRequisition,
         {{"0101001", "3.5", "P12", "121"}}, false, "01", ""},
        {"an empty 7211 lets the plan be exceeded too", {{"7211", ""}}, Kind::MaterialRequisition,
         {{"0101001", "3.5", "P12", "121"}}, false, "01", ""},
        {"FALSE holds requisitions to the plan", {{"7211", "FALSE"}}, Kind::MaterialRequisition,
         {{"0101001", "3.5", "P12", "121"}}, false, "01", "有超Tavrel申请记录!--存货(0101001)申请量3.5>3"},
        {"false in small letters holds them too", {{"7211", "false"}}, Kind::MaterialRequisition,
         {{"0101001", "3.5", "P12", "121"}}, false, "01", "有超Tavrel申请记录!--存货(0101001)申请量3.5>3"},
        {"and so does False", {{"7211", "False"}}, Kind::MaterialRequisition,
         {{"0101001", "3.5", "P12", "121"}}, false, "01", "有超Tavrel申请记录!--存货(0101001)申请量3.5>3"},
        {"an outbound document is held by false as well", {{"7211", "false"}, {"7245", "1"}},
         Kind::MaterialOutbound, {{"0101001", "10.5", "P12", "121"}}, true, "01",
         "有超Tavrel出库记录!--存货(0101001)出库量10.5>10"},
        {"requisitions are not held when outbound documents follow the plans",
         {{"7245", "1"}, {"7235", "1"}}, Kind::MaterialRequisition, {{"0101002", "99", "", ""}}, false, "01", ""},
        {"outbound documents may use the item's outbound excess",
         {{"7245", "1"}, {"7246", "1"}}, Kind::MaterialOutbound, {{"0101001", "10.5", "P12", "121"}}, true, "01", ""},
        {"beyond the excess they are refused",
         {{"7245", "1"}, {"7246", "1"}}, Kind::MaterialOutbound, {{"0101001", "10.6", "P12", "121"}}, true, "01",
         "有超Tavrel出库记录!--存货(0101001)出库量10.6>10.5"},
        {"without the excess option the approved quantity is the limit",
         {{"7245", "1"}}, Kind::MaterialOutbound, {{"0101001", "10.5", "P12", "121"}}, true, "01",
         "有超Tavrel出库记录!--存货(0101001)出库量10.5>10"},
        {"an item without outbound excess keeps its approved quantity",
         {{"7245", "1"}, {"7246", "1"}}, Kind::MaterialOutbound, {{"0101003", "6.01", "P13", "131"}}, true, "01",
         "有超Tavrel出库记录!--存货(0101003)出库量6.01>6"},
        {"an outbound document not made from plans need not come from one",
         {{"7245", "1"}, {"7235", "1"}}, Kind::MaterialOutbound, {{"0101001", "99", "", ""}}, false, "01", ""},
        {"but its lines that carry a plan line are held to it",
         {{"7245", "1"}, {"7235", "1"}}, Kind::MaterialOutbound,
         {{"0101001", "99", "", ""}, {"0101001", "10.5", "P12", "121"}}, false, "01",
         "有超Tavrel出库记录!--存货(0101001)出库量10.5>10"},
        {"with the item's outbound excess where it is allowed",
         {{"7245", "1"}, {"7246", "1"}}, Kind::MaterialOutbound, {{"0101001", "10.5", "P12", "121"}}, false, "01",
         ""},
        {"and not beyond it",
         {{"7245", "1"}, {"7246", "1"}}, Kind::MaterialOutbound, {{"0101001", "10.6", "P12", "121"}}, false, "01",
         "有超Tavrel出库记录!--存货(0101001)出库量10.6>10.5"},
        {"outbound documents made from plans must come from a plan",
         {{"7245", "1"}, {"7235", "1"}}, Kind::MaterialOutbound, {{"0101001", "1", "", ""}}, true, "01",
         "材料出库单必须依据Tavrel生成!"},
        {"the warehouse must serve the department",
         {{"7247", "1"}}, Kind::MaterialOutbound, {{"0101001", "1", "P12", "121"}}, false, "04",
         "不能从当前仓库领用，请检查仓库部门对照表中是否存在此部门信息!"},
        {"a mapped warehouse passes", {{"7247", "1"}}, Kind::MaterialOutbound, {{"0101001", "1", "P12", "121"}}, false,
         "01", ""},
        {"without plan links the warehouse is not tested", {{"7247", "1"}}, Kind::MaterialOutbound,
         {{"0101001", "1", "", ""}}, false, "04", ""},
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case set. Without this an option such as 7245 would stay on and
        // change which kind of document the next case holds to the plans.
        for (const char* cid : {"7211", "7235", "7245", "7246", "7247"}) SetOption(cid, "0");
        for (const auto& [cid, value] : c.options) SetOption(cid, value);
        // Counts the lines of both document tables, because the cases mix the two kinds and a
        // refused save may add a line to neither.
        std::string before = Value("select count(*) from rdrecords") + "/" + Value("select count(*) from MaterialAppVouchs");
        auto w = Window(c.kind);
        NewDocument(*w, c.lines, c.warehouse);
        // Must come before the save, which judges the document by this text: with 7245 and 7235
        // on, a line without a plan is refused when it is set and accepted when it is not.
        if (c.madeFromPlans) w->ctlVoucher.SetHeaderText("cbuscode", "Tavrel生单");
        bool saved = SaveExpecting(*w, c.refusal);
        std::string after = Value("select count(*) from rdrecords") + "/" + Value("select count(*) from MaterialAppVouchs");
        // Only a refused save must leave the counts alone; one that goes through adds its lines.
        if (!saved) {
            EXPECT_EQ(after, before);
        }
        // Keep the next case's sums as they were.
        Db().Execute("delete from rdrecords");
        // Requisitions 1 and 2 stay, since they make up the 7 already requested. If the 3 saved by
        // the first case stayed as well, nothing would be left and the second case would be
        // refused with 3.5>0 instead of 3.5>3.
        Db().Execute("delete from MaterialAppVouchs where id > 2");
    }
}

TEST_F(SaveChecksTest, AnEditedLineIsNotCountedTwice) {
    // Requisition 1 asks 4 of the 10 and requisition 2 asks 3: its own 4 stand aside when it is
    // edited, so 7 is exactly what is left.
    auto w = Window(Kind::MaterialRequisition);
    ASSERT_TRUE(w->Open(1));
    ASSERT_TRUE(w->Modify());
    w->ctlVoucher.SetBodyText(1, "iquantity", "7");
    ASSERT_TRUE(SaveExpecting(*w));
    // The line now stores 7, and these stand aside in turn: the limit is again 10 - 3 = 7, so 7.01
    // is just over it. Counting the stored 7 as well would give a limit of 0.
    ASSERT_TRUE(w->Modify());
    w->ctlVoucher.SetBodyText(1, "iquantity", "7.01");
    SaveExpecting(*w, "有超Tavrel申请记录!--存货(0101001)申请量7.01>7");
    // The refused edit leaves the quantity of the first, accepted one in the table.
    EXPECT_EQ(Value("select iquantity from MaterialAppVouchs where autoid = 11"), "7");
}

TEST_F(SaveChecksTest, OnlyMaterialOutboundDocumentsCountAgainstAnOutboundPlanLine) {
    SetOption("7245", "1");
    // 4 issued by an outbound document, 3 received by a purchase receipt that carries the link.
    const struct {
        long long id;
        const char* code;
        const char* type;
        long long vtId;
        const char* quantity;
    } documents[] = {{51, "CK51", "11", 6, "4"}, {52, "RK52", "01", 8, "3"}};
    // The line key is built from the document id, 51 giving 511 and 52 giving 521, so the two
    // lines cannot collide.
    for (const auto& d : documents)
        testsupport::DocumentBuilder(Db(), testsupport::kStockRecord)
            .Id(d.id)
            .Code(d.code)
            .Date("2026-12-10")
            .Set("cvouchtype", d.type)
            .Set("vt_id", d.vtId)
            .Line(testsupport::DocumentLine(d.id * 10 + 1).Item("0101001").Quantity(d.quantity).ForPlanLine("P12", "121"))
            .Insert();
    struct Case {
        const char* quantity;
        std::string refusal;
    };
    // 6 uses up exactly what is left. 6.5 would fit only if the item's 5% excess were granted
    // (10.5 - 4), so its refusal also shows that the approved 10 is the limit here.
    const Case cases[] = {{"6", ""}, {"6.5", "有超Tavrel出库记录!--存货(0101001)出库量6.5>6"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quantity);
        auto w = Window(Kind::MaterialOutbound);
        NewDocument(*w, {{"0101001", c.quantity, "P12", "121"}});
        w->ctlVoucher.SetHeaderText("cbuscode", "Tavrel生单");
        SaveExpecting(*w, c.refusal);
        // Documents 51 and 52 stay and the one just saved goes. Otherwise the 6 of the first case
        // would leave nothing, and the second would be refused with 6.5>0.
        Db().Execute("delete from rdrecords where id > 52");
        Db().Execute("delete from rdrecord where id > 52");
    }
}

// With department rights on, a line may not name a plan of a department the user may not write:
// the write-back would change that plan. A deleted line, or rights off, let it pass.
TEST_F(SaveChecksTest, LinesNamingAPlanOfAnotherDepartmentRefuseTheSave) {
    // Plan P14 belongs to department 02, whereas the only department the user is granted below is
    // 0101.
    StorePlan({14, "P14", "02"}, {{141, "0101002", "5"}});
    suite::SetUserRestricted(Db(), "demo", "演示用户", true);
    suite::GrantDataRight(Db(), "demo", "Department", "W", "0101");
    SetOption("7241", "1");
    for (Kind kind : {Kind::MaterialRequisition, Kind::MaterialOutbound}) {
        auto w = Window(kind);
        // The permitted plan line comes first, so the refusal shows that the lines after it are
        // examined too.
        NewDocument(*w, {{"0101001", "1", "P12", "121"}, {"0101002", "1", "P14", "141"}});
        SaveExpecting(*w, "单据[P14]没有该部门的数据权限!");
        // Both quantity columns are still empty, which covers the write-back of either kind of
        // document.
        EXPECT_EQ(LineValue(141, "fkoutquantity") + LineValue(141, "foutquantity"), "");
    }
    // The same restricted user may save a document naming P12 alone, so it was the line of P14
    // that caused the refusals above.
    auto w = Window(Kind::MaterialRequisition);
    NewDocument(*w, {{"0101001", "1", "P12", "121"}});
    EXPECT_TRUE(SaveExpecting(*w));
    SetOption("7241", "0");
    NewDocument(*w, {{"0101002", "1", "P14", "141"}});
    EXPECT_TRUE(SaveExpecting(*w));
}

// Deleting gives the plan lines back what the document took: refused the same way for a document
// naming another department's plan, before anything is given back.
TEST_F(SaveChecksTest, DeletingADocumentNamingAPlanOfAnotherDepartmentIsRefused) {
    StorePlan({14, "P14", "02"}, {{141, "0101002", "5"}});
    SetOption("7241", "1");
    for (Kind kind : {Kind::MaterialRequisition, Kind::MaterialOutbound}) {
        // The previous pass leaves the user restricted. The restriction has to be lifted here, or
        // the save that prepares the document would itself be refused.
        suite::SetUserRestricted(Db(), "demo", "演示用户", false);
        auto w = Window(kind);
        NewDocument(*w, {{"0101001", "1", "P12", "121"}, {"0101002", "1", "P14", "141"}});
        ASSERT_TRUE(SaveExpecting(*w));
        // Both columns are kept because the two kinds write to different ones: requisitions to
        // fkoutquantity, outbound documents to foutquantity.
        const std::string given = LineValue(141, "fkoutquantity") + "/" + LineValue(141, "foutquantity");
        const std::string own = LineValue(121, "fkoutquantity") + "/" + LineValue(121, "foutquantity");
        suite::SetUserRestricted(Db(), "demo", "演示用户", true);
        suite::GrantDataRight(Db(), "demo", "Department", "W", "0101");
        DeleteConfirmed(*w, "单据[P14]没有该部门的数据权限!");
        EXPECT_EQ(LineValue(141, "fkoutquantity") + "/" + LineValue(141, "foutquantity"), given);
        // The user may write P12, yet its line is not given back either: the deletion is refused
        // as a whole, not line by line.
        EXPECT_EQ(LineValue(121, "fkoutquantity") + "/" + LineValue(121, "foutquantity"), own);
        // With the option off the same deletion goes through, which also clears the document away
        // before the next kind is tried. The option is then turned on again for that pass.
        SetOption("7241", "0");
        EXPECT_TRUE(DeleteConfirmed(*w));
        SetOption("7241", "1");
    }
}

// A line of no quantity is refused before the plans are asked (StockLineQuantityTest).
TEST_F(SaveChecksTest, APlanLineAlreadyOverRequestedRefusesEvenTheLeast) {
    StoreRequisition(3, {{31, {"0101001", "4", "P12", "121"}}});
    auto w = Window(Kind::MaterialRequisition);
    NewDocument(*w, {{"0101001", "0.01", "P12", "121"}});
    SaveExpecting(*w, "有超Tavrel申请记录!--存货(0101001)申请量0.01>-1");
}

TEST_F(SaveChecksTest, ALinkToAPlanLineThatIsNotThereFailsTheSave) {
    auto w = Window(Kind::MaterialRequisition);
    NewDocument(*w, {{"0101002", "1", "P12", "121"}});  // plan line 121 (line 1) is another item
    // The message names the plan line by its number within the plan, 1, and not by the key 121
    // that the document line carries.
    SaveExpecting(*w, "第1行 存货[0101002] Tavrel单[P12]第1行是 0101001 圆钢, 不是 0101002, 不能依据它保存!");
    ASSERT_TRUE(w->Cancel());  // given up, so the next document starts without a question
    // Here the item matches the plan line, so the quantity that is not a number is the only ground
    // for refusal.
    NewDocument(*w, {{"0101001", "abc", "P12", "121"}});
    SaveExpecting(*w, "第1行 存货[0101001] 数量[abc]不是数字, 不能保存: 请填写大于0的数量!");
}

// A document may draw only on a plan that is still verified and open as stored now.
TEST_F(SaveChecksTest, APlanClosedOrUnverifiedRefusesTheSaveNamingItsState) {
    // Each first part is an SQL assignment pasted into the update below, so it carries its own
    // quotes.
    const std::pair<const char*, const char*> cases[] = {
        {"ccloser = '关闭人'", "Tavrel单[P12]单据已关闭,不能领料!"},
        {"chandler = NULL", "Tavrel单[P12]单据未审核,不能领料!"},
    };
    for (const auto& [change, why] : cases) {
        SCOPED_TRACE(change);
        // Puts the plan back to verified and open before each change. Without it the second case
        // would find the plan still closed by the first as well as unverified, and would not test
        // one state alone.
        Db().Execute(std::string("update qv_MaterialAppVouch set chandler = '审核人', ccloser = NULL where id = 12"));
        Db().Execute(std::string("update qv_MaterialAppVouch set ") + change + " where id = 12");
        auto w = Window(Kind::MaterialRequisition);
        NewDocument(*w, {{"0101001", "1", "P12", "121"}});
        SaveExpecting(*w, why);
    }
}

}  // namespace
}  // namespace issuetest
