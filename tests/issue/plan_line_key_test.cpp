// A stock line's plan line typed by hand is the line's number within the plan beside it, as the
// line shows it and the tracking counts it, and is stored as that line's key, as a line made from
// the plan stores it: a typed "1" never names line 1 of another plan. A number the plan lacks is
// refused naming the plan and its line numbers, and the save names such a line and what to type.
// Lines that reach the save already holding a key (an older document) keep it, however spelled.
#include <gtest/gtest.h>

#include "issue/issue_fixture.h"

namespace issuetest {
namespace {

using Kind = suite::HostVoucherKind;

constexpr const char* kPlan = "0000000006";
const std::string kNumbers = "Tavrel单[0000000006]的行号为 1-3";

// Plan 0000000006 has the lines 61, 62 and 65; plan 0000000001, another department's, has the
// lines 1 and 3, so a number read as a key names a line of it.
struct PlanLineKeyTest : IssueTest {
    void SetUp() override {
        StorePlan({1, "0000000001", "0102"}, {{1, "0101001", "500"}, {3, "0201001", "500"}});
        StorePlan({6, kPlan}, {{61, "0101001", "1250.5"}, {62, "0201001", "2000"}, {65, "0101002", "300"}});
    }
    std::shared_ptr<suite::HostVoucherWindow> Typed(Kind kind, const std::string& inv, const std::string& quantity) {
        auto w = Window(kind);
        NewDocument(*w, {});
        Act(*w, "cell 1 存货编码 " + inv);
        Act(*w, "cell 1 数量 " + quantity);
        Act(*w, std::string("cell 1 Tavrel单号 ") + kPlan);
        return w;
    }
    static void Act(suite::HostVoucherWindow& w, const std::string& command) {
        w.Act(suite::FormAction::Parse(command));
    }
};

TEST_F(PlanLineKeyTest, ATypedPlanLineIsItsNumberWithinThePlanBesideIt) {
    for (const char* typed : {"2", "02", "+2", "2.0", " 2"}) {
        SCOPED_TRACE(std::string("typed \"") + typed + "\"");
        auto w = Typed(Kind::MaterialRequisition, "0201001", "1,250.50");
        ASSERT_TRUE(w->ctlVoucher.UserEditCell(1, "cdefine30", typed));
        EXPECT_EQ(w->ctlVoucher.bodyText(1, "cdefine30"), "62");
        EXPECT_EQ(w->ctlVoucher.ShownBodyText(1, "cdefine30"), "2");
        ASSERT_TRUE(SaveExpecting(*w));
        EXPECT_EQ(Value("select cdefine30 from MaterialAppVouchs where id = ?", {std::stoll(w->DocumentId())}), "62");
        EXPECT_EQ(LineValue(62, "fkoutquantity"), "1250.5");
        ASSERT_TRUE(DeleteConfirmed(*w));
    }
    // Line 1 of the plan, on an outbound document: never the line keyed 1 of plan 0000000001.
    auto w = Typed(Kind::MaterialOutbound, "0101001", "400");
    Act(*w, "cell 1 Tavrel单行 1");
    EXPECT_EQ(w->ctlVoucher.bodyText(1, "cdefine30"), "61");
    ASSERT_TRUE(SaveExpecting(*w));
    EXPECT_EQ(LineValue(61, "foutquantity"), "400");
    EXPECT_EQ(LineValue(1, "foutquantity"), "");
}

TEST_F(PlanLineKeyTest, ANumberThePlanLacksIsRefusedNamingThePlanAndItsLineNumbers) {
    struct Case {
        const char* planCode;
        const char* typed;
        std::string refusal;
    } cases[] = {
        {kPlan, "4", "Tavrel单行[4]不存在: " + kNumbers + "!"},
        {kPlan, "0", "Tavrel单行[0]不是行号: " + kNumbers + "!"},
        {kPlan, "第一行", "Tavrel单行[第一行]不是行号: " + kNumbers + "!"},
        {kPlan, "1,5", "Tavrel单行[1,5]不是行号: " + kNumbers + "!"},
        {"", "1", "Tavrel单行[1]: 请先填写Tavrel单号!"},
    };
    for (Kind kind : {Kind::MaterialRequisition, Kind::MaterialOutbound}) {
        auto w = Window(kind);
        NewDocument(*w, {{"0101001", "10", "", ""}});
        for (const Case& c : cases) {
            SCOPED_TRACE(c.refusal);
            w->ctlVoucher.SetBodyText(1, "cdefine29", c.planCode);
            ui().ExpectNotice(c.refusal);
            EXPECT_FALSE(w->ctlVoucher.UserEditCell(1, "cdefine30", c.typed));
            EXPECT_EQ(w->ctlVoucher.bodyText(1, "cdefine30"), "");
        }
        ui().ExpectNotice("Tavrel单[0000000009]不存在!");
        EXPECT_FALSE(w->ctlVoucher.UserEditCell(1, "cdefine29", "0000000009"));
    }
}

// The line is refused as typed and the person saves anyway: the save names the line and what to
// type, on both documents, and takes the line once it is typed right.
TEST_F(PlanLineKeyTest, ASaveOfALineWithoutItsPlanLineNamesTheLineAndWhatToType) {
    const std::string refusal = "第1行 存货[0101002] 没有Tavrel单行: 请填写它在Tavrel单中的行号 (" + kNumbers + ")!";
    for (Kind kind : {Kind::MaterialRequisition, Kind::MaterialOutbound}) {
        SCOPED_TRACE(suite::InfoOf(kind).caption);
        auto w = Typed(kind, "0101002", "120");
        ui().ExpectNotice("Tavrel单行[7]不存在: " + kNumbers + "!");
        Act(*w, "cell 1 Tavrel单行 7");
        EXPECT_FALSE(SaveExpecting(*w, refusal));
        EXPECT_EQ(w->ctlVoucher.bodyText(1, "iquantity"), "120");  // what was typed stays
        Act(*w, "cell 1 Tavrel单行 3");
        ASSERT_TRUE(SaveExpecting(*w));
        EXPECT_EQ(Value("select count(*) from " + std::string(kind == Kind::MaterialOutbound ? "rdrecords" : "MaterialAppVouchs") +
                            " where id = ? and cdefine30 = '65'",
                        {std::stoll(w->DocumentId())}),
                  "1");
    }
    // A line whose stored key is another plan's line says so.
    auto w = Window(Kind::MaterialRequisition);
    NewDocument(*w, {{"0101001", "10", kPlan, "1"}});
    EXPECT_FALSE(SaveExpecting(*w, "第1行 存货[0101001] Tavrel单行不是Tavrel单[0000000006]的行: 请重新填写它在Tavrel单中的行号 (" +
                                       kNumbers + ")!"));
}

// A plan of a department the user may not write is refused by its rights before anything of its
// lines is said.
TEST_F(PlanLineKeyTest, ASaveNamesNoLineOfAPlanOutsideTheUsersDepartments) {
    SetOption("7241", "1");
    suite::SetUserRestricted(Db(), "demo", "演示用户", true);
    suite::GrantDataRight(Db(), "demo", "Department", "W", "0101");
    for (Kind kind : {Kind::MaterialRequisition, Kind::MaterialOutbound}) {
        SCOPED_TRACE(suite::InfoOf(kind).caption);
        auto w = Window(kind);
        NewDocument(*w, {{"0101001", "10", "0000000001", ""}});
        EXPECT_FALSE(SaveExpecting(*w, "单据[0000000001]没有该部门的数据权限!"));
    }
}

// Typed by hand, the plan of another department is refused by its rights at once, before its
// line numbers are said; the cells keep what they held. Plans of the user's own department type
// as before.
TEST_F(PlanLineKeyTest, AnotherDepartmentsPlanTypedByHandIsRefusedByItsRights) {
    SetOption("7241", "1");
    suite::SetUserRestricted(Db(), "demo", "演示用户", true);
    suite::GrantDataRight(Db(), "demo", "Department", "W", "0101");
    const std::string refusal = "单据[0000000001]没有该部门的数据权限!";
    for (Kind kind : {Kind::MaterialRequisition, Kind::MaterialOutbound}) {
        SCOPED_TRACE(suite::InfoOf(kind).caption);
        auto w = Typed(kind, "0101001", "1,250.50");
        Act(*w, "cell 1 Tavrel单行 1");
        ui().ExpectNotice(refusal);
        EXPECT_FALSE(w->ctlVoucher.UserEditCell(1, "cdefine29", " 0000000001"));
        EXPECT_EQ(w->ctlVoucher.bodyText(1, "cdefine29"), kPlan);
        EXPECT_EQ(w->ctlVoucher.bodyText(1, "cdefine30"), "61");
        // Set beside the line some other way, the plan still says nothing of its lines.
        w->ctlVoucher.SetBodyText(1, "cdefine29", "0000000001");
        ui().ExpectNotice(refusal);
        EXPECT_FALSE(w->ctlVoucher.UserEditCell(1, "cdefine30", "9"));
        EXPECT_EQ(w->ctlVoucher.bodyText(1, "cdefine30"), "61");
    }
}

// A plan code typed again carries the line's number over to the new plan; without a plan the
// line names no plan line.
TEST_F(PlanLineKeyTest, APlanCodeTypedAgainKeepsTheLinesNumber) {
    auto w = Typed(Kind::MaterialRequisition, "0201001", "10");
    Act(*w, "cell 1 Tavrel单行 2");
    Act(*w, "cell 1 Tavrel单号 0000000001");
    EXPECT_EQ(w->ctlVoucher.bodyText(1, "cdefine30"), "3");
    EXPECT_EQ(w->ctlVoucher.ShownBodyText(1, "cdefine30"), "2");
    Act(*w, std::string("cell 1 Tavrel单号 ") + kPlan);
    EXPECT_EQ(w->ctlVoucher.bodyText(1, "cdefine30"), "62");
    // Line 3 is a line of the plate: the line becomes one of plate, leaving the bolts' line 2.
    ui().ExpectNotice("Tavrel单[0000000006]第2行是 0201001 六角螺栓, 不是 0101002: 已清空本行的Tavrel单行, 请重新填写它在Tavrel单中的行号!");
    Act(*w, "cell 1 存货编码 0101002");
    Act(*w, "cell 1 Tavrel单行 3");
    ui().ExpectNotice("Tavrel单行[3]不存在: Tavrel单[0000000001]的行号为 1-2!");
    Act(*w, "cell 1 Tavrel单号 0000000001");
    EXPECT_EQ(w->ctlVoucher.bodyText(1, "cdefine30"), "");
    Act(*w, "cell 1 Tavrel单号  ");
    Act(*w, std::string("cell 1 Tavrel单号 ") + kPlan);
    Act(*w, "cell 1 Tavrel单行 3");
    EXPECT_EQ(w->ctlVoucher.bodyText(1, "cdefine30"), "65");
    Act(*w, "cell 1 Tavrel单号  ");
    EXPECT_EQ(w->ctlVoucher.bodyText(1, "cdefine30"), "");
}

// Lines that reach the save without being typed are added up by the plan line's key when a
// saved document is written back again.
TEST_F(PlanLineKeyTest, TheLinesOfOnePlanLineWriteBackTheirSumHoweverEachSpellsIt) {
    for (const char* spelled : {"061", "+61", " 61", "61.0"}) {
        SCOPED_TRACE(std::string("spelled \"") + spelled + "\"");
        auto w = Window(Kind::MaterialRequisition);
        NewDocument(*w, {{"0101001", "400.25", kPlan, "61"}, {"0101001", "600", kPlan, spelled}});
        ASSERT_TRUE(SaveExpecting(*w));
        EXPECT_EQ(LineValue(61, "fkoutquantity"), "1000.25");
        ASSERT_TRUE(w->Modify());
        w->ctlVoucher.SetBodyText(1, "iquantity", "500");
        ASSERT_TRUE(SaveExpecting(*w));
        EXPECT_EQ(LineValue(61, "fkoutquantity"), "1100");
        ASSERT_TRUE(DeleteConfirmed(*w));
        EXPECT_EQ(LineValue(61, "fkoutquantity"), "0");
    }
}

}  // namespace
}  // namespace issuetest
