// The header's requirement type, project class and project, and the voucher code taken again
// after a header change. Demo requirement types: 01 生产领用, 02 设备维修, 03 办公耗用, 04 试制
// (stopped); project class 00 工程项目 with projects 001 厂房改造工程 and 002 生产线技术改造.
#include "plan_rules/rules_fixture.h"

#include "suite/services/numbering.h"

namespace rulestest {
namespace {

class HeaderItemsTest : public RulesTest {
protected:
    void SetUp() override {
        for (const char* name : {"crdname", "citemcname", "cname"}) Ctl().GetItem(name, 0).Editable = true;
    }
    std::string Pair(const char* code, const char* name) { return Head(code) + "|" + Head(name); }
    // Codes of the department followed by a running number of four digits.
    void NumberByDepartment(bool manual) {
        suite::StoreNumberingRule(Db(), suite::NumberingRule{"7201", manual, false,
                                                             {{1, "部门", "cdepcode", 0},
                                                              {suite::kRunningNumberKind, "流水号", "", 4}}});
    }
};

struct PairEntry {
    const char* item;
    const char* typed;
    const char* pair;  // code|name afterwards
};

TEST_F(HeaderItemsTest, ARequirementTypeInUseIsFoundByCodeOrNameAndAnyOtherIsRefused) {
    struct Case {
        const char* item;
        const char* typed;
        const char* pair;     // code|name afterwards
        const char* refusal;  // nullptr: taken
    };
    const Case cases[] = {
        {"crdcode", "01", "01|生产领用", nullptr},
        {"crdcode", "设备维修", "02|设备维修", nullptr},
        {"crdname", "03", "03|办公耗用", nullptr},
        {"crdname", "生产领用", "01|生产领用", nullptr},
        {"crdcode", "", "|", nullptr},
        {"crdcode", "04", "02|设备维修", "需求类型[04]已停用!"},
        {"crdname", "试制", "02|设备维修", "需求类型[试制]已停用!"},
        {"crdcode", "ZZ", "02|设备维修", "需求类型[ZZ]不存在!"},
        {"crdcode", "x') or ('1'='1", "02|设备维修", "需求类型[x') or ('1'='1]不存在!"},
    };
    for (const Case& c : cases) {
        Ctl().SetHeaderText("crdcode", "02");
        Ctl().SetHeaderText("crdname", "设备维修");
        if (c.refusal) ui().ExpectNotice(c.refusal, "提示");
        Ctl().UserEditHeader(c.item, c.typed);
        EXPECT_EQ(Pair("crdcode", "crdname"), c.pair) << c.item << " " << c.typed;
    }
}

TEST_F(HeaderItemsTest, AProjectClassIsFoundByCodeOrNameAndKeepsTheProject) {
    Ctl().SetHeaderText("citemcode", "001");
    Ctl().SetHeaderText("cname", "厂房改造工程");
    const PairEntry cases[] = {
        {"citem_class", "00", "00|工程项目"},
        {"citemcname", "工程项目", "00|工程项目"},
        {"citem_class", "99", "99|"},
    };
    for (const PairEntry& c : cases) {
        Ctl().UserEditHeader(c.item, c.typed);
        EXPECT_EQ(Pair("citem_class", "citemcname"), c.pair) << c.item << " " << c.typed;
        EXPECT_EQ(Pair("citemcode", "cname"), "001|厂房改造工程") << c.item << " " << c.typed;
    }
}

struct ProjectEntry {
    const char* cls;
    const char* item;
    const char* typed;
    const char* project;  // code|name afterwards
};

TEST_F(HeaderItemsTest, AProjectIsLookedUpInItsClass) {
    const ProjectEntry cases[] = {
        {"00", "citemcode", "001", "001|厂房改造工程"},
        {"00", "cname", "生产线技术改造", "002|生产线技术改造"},
        {"00", "citemcode", "生产线技术改造", "002|生产线技术改造"},
        {"00", "citemcode", "003", "003|"},
        {"ch", "citemcode", "0101001", "0101001|圆钢"},  // the class "ch" holds the inventory
        {"ch", "cname", "钢板", "0101002|钢板"},
        {"zz", "citemcode", "001", "001|"},  // a class without project table finds nothing
        {"00 where 1=1 --", "citemcode", "001", "001|"},
    };
    for (const ProjectEntry& c : cases) {
        Ctl().SetHeaderText("citem_class", c.cls);
        Ctl().SetHeaderText("citemcode", "x");
        Ctl().SetHeaderText("cname", "x");
        Ctl().UserEditHeader(c.item, c.typed);
        EXPECT_EQ(Pair("citemcode", "cname"), c.project) << c.cls << " " << c.item << " " << c.typed;
    }
}

// A project of the class "ch" is named as an item is typed: a name several items share is refused
// listing their codes and models, and the project keeps what it had; a name of one item, or a
// code, takes that item. The demo's 0201004 深沟球轴承 is the 6205; two more bear its name.
TEST_F(HeaderItemsTest, AnItemProjectNamedByANameSeveralItemsShareIsRefusedListingThem) {
    for (const char* item : {"0201000000307 6308", "0201000000302 6310"}) {
        const std::string text = item;
        Db().Execute("insert into inventory (cinvcode, cinvname, cinvstd, ccomunitcode)"
                     " select ?, cinvname, ?, ccomunitcode from inventory where cinvcode = '0201004'",
                     {text.substr(0, text.find(' ')), text.substr(text.find(' ') + 1)});
    }
    Ctl().SetHeaderText("citem_class", "ch");
    Ctl().UserEditHeader("citemcode", "0101001");
    ASSERT_EQ(Pair("citemcode", "cname"), "0101001|圆钢");
    for (const char* item : {"cname", "citemcode"}) {
        ui().ExpectNotice("存货名称[深沟球轴承]有3个存货: 0201000000302 6310, 0201000000307 6308, 0201004 6205;"
                          " 请填写存货编码, 或参照选择!");
        Ctl().UserEditHeader(item, "深沟球轴承");
        EXPECT_EQ(Pair("citemcode", "cname"), "0101001|圆钢") << item;
    }
    // Its code names the one bearing, whichever item it is typed into.
    Ctl().UserEditHeader("cname", "0201000000307");
    EXPECT_EQ(Pair("citemcode", "cname"), "0201000000307|深沟球轴承");
    Ctl().UserEditHeader("citemcode", "0201004");
    EXPECT_EQ(Pair("citemcode", "cname"), "0201004|深沟球轴承");
}

TEST_F(HeaderItemsTest, AProjectWithoutClassIsRefusedAndTakesNoNumber) {
    NumberByDepartment(false);
    state().numbering.manualEdit = 0;
    Ctl().SetHeaderText("ccode", "typed");
    for (const char* item : {"citemcode", "cname"}) {
        Ctl().SetHeaderText("citemcode", "001");
        ui().ExpectNotice("没有选择项目大类!", "提示");
        Ctl().UserEditHeader(item, "002");
        EXPECT_EQ(Head("citemcode"), "") << item;
    }
    EXPECT_EQ(Head("ccode"), "typed");
    // Emptying a project item while the class is empty is refused the same way.
    ui().ExpectNotice("没有选择项目大类!", "提示");
    Ctl().UserEditHeader("cname", "");
}

TEST_F(HeaderItemsTest, ANewPlanNumberedByTheSystemTakesANumberAfterEveryHeaderChange) {
    NumberByDepartment(false);
    state().numbering.manualEdit = 0;
    Ctl().UserEditHeader("cdepcode", "0101");
    EXPECT_EQ(Head("ccode"), "01010001");
    Ctl().UserEditHeader("cdepcode", "02");
    EXPECT_EQ(Head("ccode"), "020001");
    // Any item, one without a rule of its own too; the code itself is replaced as well.
    Ctl().SetHeaderText("ccode", "");
    Ctl().UserEditHeader("cmemo", "备注");
    EXPECT_EQ(Head("ccode"), "020001");
    Ctl().UserEditHeader("ccode", "MY-CODE");
    EXPECT_EQ(Head("ccode"), "020001");
    EXPECT_EQ(voucher->m_strNewCode, "020001");
}

TEST_F(HeaderItemsTest, TheCodeStaysWhenItMayBeTypedOrThePlanIsNotNew) {
    NumberByDepartment(true);
    state().numbering.manualEdit = -1;
    Ctl().UserEditHeader("ccode", "MY-CODE");
    Ctl().UserEditHeader("cdepcode", "0101");
    EXPECT_EQ(Head("ccode"), "MY-CODE");

    NumberByDepartment(false);
    state().numbering.manualEdit = 0;
    Ctl().SetVoucherState(suite::kVoucherEditing);
    Ctl().UserEditHeader("cdepcode", "02");
    EXPECT_EQ(Head("ccode"), "MY-CODE");
}

TEST_F(HeaderItemsTest, AFailedNumberingLeavesTheCodeAndKeepsTheReason) {
    Db().Execute("delete from suite_numbering_part");
    Db().Execute("delete from suite_numbering_rule");
    state().numbering.manualEdit = 0;
    Ctl().SetHeaderText("ccode", "0007");
    Ctl().UserEditHeader("cmemo", "备注");
    EXPECT_EQ(Head("ccode"), "0007");
    EXPECT_FALSE(voucher->m_strErr.empty());
}

}  // namespace
}  // namespace rulestest
