// User-defined items of header and lines: checked by the user-defined item service when the
// descriptor asks for it, else by the form of a few date and number items. Whatever the rules say,
// a date or number column refuses, with a notice, a value it cannot hold.
#include "plan_rules/rules_fixture.h"

#include "suite/services/numbering.h"

namespace rulestest {
namespace {

class UserDefinedTest : public RulesTest {
protected:
    void SetUp() override {
        Db().ExecuteScript(
            "insert into UserDefine (cID, cValue, cAlias) select cID, '甲', 'A' from UserDef where cdicdbname = 'cdefine1';"
            "insert into UserDefine (cID, cValue, cAlias) select cID, '乙', 'B' from UserDef where cdicdbname = 'cdefine1';"
            "insert into UserDefine (cID, cValue, cAlias) select cID, 'abc', 'X' from UserDef where cdicdbname = 'cdefine4';"
            "insert into UserDefine (cID, cValue, cAlias) select cID, '2026-12-14', 'D' from UserDef where cdicdbname = 'cdefine4';");
        TypeItem(1, "0101001");
    }
};

// Whether a typed text stays in the item (true) or the item goes back to what it held, and the
// notice that tells why.
struct Form {
    int section;
    const char* item;
    const char* typed;
    bool accepted;
    const char* notice = nullptr;
};

TEST_F(UserDefinedTest, DateAndNumberItemsMustReadAsSuch) {
    const Form cases[] = {
        {0, "cdefine4", "2026-12-14", true},
        {0, "cdefine4", "2026-12-14T08:30:00", true},  // a document's date-time text
        {0, "cdefine4", "2026-12-14t08:30:00", false, "表头自定义项4: 2026-12-14t08:30:00 不是有效的日期!"},
        {0, "cdefine4", "2026-02-30", false, "表头自定义项4: 2026-02-30 不是有效的日期!"},
        {0, "cdefine4", "abc", false, "表头自定义项4: abc 不是有效的日期!"},
        {0, "cdefine4", "", true},
        {0, "cdefine6", "2024/2/29", true},
        {0, "cdefine5", "12.5", true},
        {0, "cdefine5", "-3", true},
        {0, "cdefine5", "1,5", false, "表头自定义项5: 1,5 不是数字!"},
        {0, "cdefine5", "12345678901234.123456789", false,
         "表头自定义项5: 12345678901234.123456789 有效数字超过 15 位, 无法精确保存!"},
        {0, "cdefine7", "x", false, "表头自定义项7: x 不是数字!"},
        {0, "cdefine15", "x", false, "表头自定义项15: x 不是数字!"},
        {0, "cdefine16", "+7", true},
        {0, "cdefine3", "任意文字", true},  // a text item
        {1, "cdefine36", "2026-12-31", true},
        {1, "cdefine37", "明天", false, "第1行 表体自定义项16: 明天 不是有效的日期!"},
        {1, "cdefine26", "3.5", true},
        {1, "cdefine27", "三", false, "第1行 表体自定义项6: 三 不是数字!"},
        {1, "cdefine34", "x", false, "第1行 表体自定义项13: x 不是数字!"},
        {1, "cdefine35", "", true},
        {1, "cdefine22", "x", true},
    };
    for (const Form& c : cases) {
        const std::string previous = "9";
        if (c.notice) ui().ExpectNotice(c.notice);
        if (c.section == 0) {
            Ctl().SetHeaderText(c.item, previous);
            EXPECT_EQ(Ctl().UserEditHeader(c.item, c.typed), c.accepted) << c.item << " " << c.typed;
        } else {
            Ctl().SetBodyText(1, c.item, previous);
            EXPECT_EQ(Ctl().UserEditCell(1, c.item, c.typed), c.accepted) << c.item << " " << c.typed;
        }
        const std::string now = c.section == 0 ? Head(c.item) : Cell(1, c.item);
        EXPECT_EQ(now, c.accepted ? c.typed : previous) << c.item << " " << c.typed;
    }
}

TEST_F(UserDefinedTest, TheLastNumberItemsAreKnownByTheirSecondName) {
    // A text column known by a number item's second name takes the number form test.
    Ctl().GetItem("cdefine8", 0).AltFieldName = "cdefine15";
    Ctl().GetItem("cdefine15", 0).AltFieldName = "cdefine8";
    EXPECT_FALSE(Ctl().UserEditHeader("cdefine8", "x"));
    EXPECT_EQ(Head("cdefine8"), "");
    // A number column holds numbers only, whatever its second name.
    ui().ExpectNotice("表头自定义项15: x 不是数字!");
    EXPECT_FALSE(Ctl().UserEditHeader("cdefine15", "x"));
    EXPECT_TRUE(Ctl().UserEditHeader("cdefine15", "8"));
}

TEST_F(UserDefinedTest, AFieldNameInCapitalsIsStillAUserDefinedItem) {
    std::vector<suite::TemplateItem> items = Ctl().Template();
    for (suite::TemplateItem& t : items)
        if (t.key == "cdefine26") t.key = "cDefine26";
    Ctl().SetTemplate(items);
    ui().ExpectNotice("第1行 表体自定义项5: x 不是数字!");
    EXPECT_FALSE(Ctl().UserEditCell(1, "cdefine26", "x"));
}

struct Checked {
    int kind;
    const char* source;
    const char* typed;
    bool accepted;
};

TEST_F(UserDefinedTest, TheServiceDecidesWhenTheItemAsksForIt) {
    const Checked cases[] = {
        {0, "UserDefine,cValue", "甲", true},
        {0, "UserDefine,cValue", "丙", false},
        {0, "UserDefine,cValue", "", true},
        {1, "warehouse,cwhname", "原材料库", true},
        {1, "warehouse,cwhname", "x", false},
        {2, "warehouse,cwhname", "五金库", true},
        {2, "warehouse,cwhname", "x", false},
        {3, "warehouse,cwhname", "x", true},       // no source the service knows: accepted
        {1, "no_such_table,c", "x", true},         // the service fails: accepted
        {1, "warehouse;drop table warehouse,cwhname", "x", true},
    };
    for (const Checked& c : cases) {
        suite::ItemDescriptor& item = Ctl().GetItem("cdefine1", 0);
        item.RefCheck = 1;
        item.RefSourceKind = c.kind;
        item.RefSource = c.source;
        Ctl().SetHeaderText("cdefine1", "9");
        EXPECT_EQ(Ctl().UserEditHeader("cdefine1", c.typed), c.accepted) << c.kind << " " << c.source << " " << c.typed;
        EXPECT_EQ(Head("cdefine1"), c.accepted ? c.typed : "9") << c.kind << " " << c.source << " " << c.typed;
    }
    EXPECT_EQ(Db().Scalar("select count(*) from warehouse")->Text(), "4");
}

TEST_F(UserDefinedTest, TheSourceIsHandedOnAsItsKindWantsIt) {
    suite::ItemDescriptor& item = Ctl().GetItem("cdefine2", 0);
    item.RefCheck = 1;
    item.RefCheckOption = 3;
    const std::pair<int, std::vector<std::string>> cases[] = {
        {0, {"0", "1", "cdefine2", "UserDefine", "cValue", "v", "", "cneedid", "3"}},
        {1, {"1", "1", "cdefine2", "warehouse", "cwhname", "v", "", "", "3"}},
        {2, {"2", "1", "cdefine2", "", "cwhname", "v", "warehouse", "", "3"}},
    };
    for (const auto& [kind, args] : cases) {
        item.RefSourceKind = kind;
        item.RefSource = "warehouse,cwhname";
        Ctl().UserEditHeader("cdefine2", "v");
        auto calls = log.Find("UserDefineRefService", "ValidateValue");
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.back().arguments, args) << kind;
    }
}

TEST_F(UserDefinedTest, AServiceCheckReplacesTheFormTest) {
    suite::ItemDescriptor& item = Ctl().GetItem("cdefine4", 0);
    item.RefCheck = 1;
    item.RefSourceKind = 0;
    EXPECT_TRUE(Ctl().UserEditHeader("cdefine4", "2026-12-14"));  // in the archive
    EXPECT_EQ(Head("cdefine4"), "2026-12-14");
    EXPECT_FALSE(Ctl().UserEditHeader("cdefine4", "2026-12-15"));  // a date, but not in the archive
    EXPECT_EQ(Head("cdefine4"), "2026-12-14");
    // The archive cannot put a text into a date column.
    ui().ExpectNotice("表头自定义项4: abc 不是有效的日期!");
    EXPECT_FALSE(Ctl().UserEditHeader("cdefine4", "abc"));
    EXPECT_EQ(Head("cdefine4"), "2026-12-14");

    // The inventory's own user-defined items on the lines are user-defined items too.
    suite::ItemDescriptor& inv = Ctl().GetItem("cinvdefine1", 1);
    inv.Editable = true;
    inv.RefCheck = 1;
    inv.RefSourceKind = 1;
    inv.RefSource = "warehouse,cwhcode";
    EXPECT_FALSE(Ctl().UserEditCell(1, "cinvdefine1", "zz"));
    EXPECT_TRUE(Ctl().UserEditCell(1, "cinvdefine1", "03"));
}

TEST_F(UserDefinedTest, OnlyItemsPassingTheirFormTakeANewNumber) {
    suite::StoreNumberingRule(Db(), suite::NumberingRule{"7201", false, false,
                                                         {{1, "部门", "cdepcode", 0},
                                                          {suite::kRunningNumberKind, "流水号", "", 4}}});
    state().numbering.manualEdit = 0;
    Ctl().SetHeaderText("cdepcode", "02");

    Ctl().UserEditHeader("cdefine3", "x");
    EXPECT_EQ(Head("ccode"), "020001");

    Ctl().SetHeaderText("ccode", "");
    ui().ExpectNotice("表头自定义项5: x 不是数字!");
    Ctl().UserEditHeader("cdefine5", "x");  // refused by its column
    EXPECT_EQ(Head("ccode"), "");

    suite::ItemDescriptor& item = Ctl().GetItem("cdefine1", 0);
    item.RefCheck = 1;
    Ctl().UserEditHeader("cdefine1", "甲");  // decided by the service
    EXPECT_EQ(Head("ccode"), "");
}

}  // namespace
}  // namespace rulestest
