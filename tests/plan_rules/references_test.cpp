// The reference buttons of line cells and header items: which reference a person gets, with which
// rows, and what a choice fills.
#include "plan_rules/rules_fixture.h"

namespace rulestest {
namespace {

class ReferencesTest : public RulesTest {
protected:
    void SetUp() override {
        // Each insert takes the cID from UserDef by the item's key, so the values hang on the
        // right item whatever its id is. The order matters to the tests: they choose rows by index
        // from 0, and 蓝 is row 1.
        Db().ExecuteScript(
            "insert into UserDefine (cID, cValue, cAlias) select cID, '红', 'R' from UserDef where cdicdbname = 'cdefine22';"
            "insert into UserDefine (cID, cValue, cAlias) select cID, '蓝', 'B' from UserDef where cdicdbname = 'cdefine22';"
            "insert into UserDefine (cID, cValue, cAlias, cBarCode) select cID, '大号', 'L', '690001' from UserDef"
            " where cdicdbname = 'cfree4';"
            "insert into UserDefine (cID, cValue, cAlias, cBarCode) select cID, '小号', 'S', '690002' from UserDef"
            " where cdicdbname = 'cfree4';"
            "insert into UserDefine (cID, cValue, cAlias) select cID, '其他', 'O' from UserDef where cdicdbname = 'cfree5';");
        TypeItem(1, "0101001");
        // Section 0 is the header and 1 the lines. The name items are made editable so that the
        // tests can press the reference on a name as well as on its code.
        for (const char* name : {"cname", "citemcname", "cpersonname", "cdepname"}) Ctl().GetItem(name, 0).Editable = true;
    }
    // The arguments of the last call of component.member.
    std::vector<std::string> LastArgs(const std::string& component, const std::string& member) {
        auto calls = log.Find(component, member);
        // Without a call the result is empty, so a test must check the size with ASSERT_GE before
        // it reads an argument by index.
        return calls.empty() ? std::vector<std::string>{} : calls.back().arguments;
    }
    // Joins code and name so that one comparison shows that both were filled from the same row.
    std::string Pair(const char* code, const char* name) { return Head(code) + "|" + Head(name); }
    std::string LinePair(const char* code, const char* name) { return Cell(1, code) + "|" + Cell(1, name); }
};

// The line cell passes UserDefine as the source and 7201 as the last argument checked; the header
// test below expects 7701 in that place. Both arguments are compared as text.
TEST_F(ReferencesTest, AUserDefinedLineCellOffersItsValues) {
    ui().ExpectChooseRows("自定义项参照", std::vector<size_t>{1});
    Ctl().UserReferCell(1, "cdefine22", *offers);
    EXPECT_EQ(Cell(1, "cdefine22"), "蓝");
    std::vector<std::string> args = LastArgs("UserDefineRefService", "ChooseValue");
    ASSERT_GE(args.size(), 6u);
    EXPECT_EQ(args[3], "UserDefine");
    EXPECT_EQ(args[5], "7201");

    // std::nullopt closes the list without a choice, and the cell must keep the value chosen
    // before.
    ui().ExpectChooseRows("自定义项参照", std::nullopt);
    Ctl().UserReferCell(1, "cdefine22", *offers);
    EXPECT_EQ(Cell(1, "cdefine22"), "蓝");
}

TEST_F(ReferencesTest, AUserDefinedHeaderItemPassesTheQuotaCard) {
    Db().ExecuteScript(
        "insert into UserDefine (cID, cValue, cAlias) select cID, '甲', 'A' from UserDef where cdicdbname = 'cdefine1';");
    ui().ExpectChooseRows("自定义项参照", std::vector<size_t>{0});
    Ctl().UserReferHeader("cdefine1", *offers);
    EXPECT_EQ(Head("cdefine1"), "甲");
    std::vector<std::string> args = LastArgs("UserDefineRefService", "ChooseValue");
    ASSERT_GE(args.size(), 6u);
    EXPECT_EQ(args[5], "7701");
}

TEST_F(ReferencesTest, AUserDefinedItemOfAnUnknownSourceGetsNoReference) {
    Ctl().SetBodyText(1, "cdefine22", "原值");
    // With a source kind the rule does not know, no list opens and the planted value stays.
    Ctl().GetItem("cdefine22", 1).RefSourceKind = 3;
    Ctl().UserReferCell(1, "cdefine22", *offers);  // no prompt
    EXPECT_EQ(Cell(1, "cdefine22"), "原值");
}

// The source text is split at its comma into table and column. Without a comma the table is passed
// empty and the whole text goes in as the column; the service is still called, and its failure
// leaves the cell empty.
TEST_F(ReferencesTest, ASourceWithoutCommaIsAllColumn) {
    suite::ItemDescriptor& item = Ctl().GetItem("cdefine23", 1);
    item.RefSourceKind = 1;
    item.RefSource = "warehouse";
    Ctl().UserReferCell(1, "cdefine23", *offers);  // no table: the service fails, nothing shown
    std::vector<std::string> args = LastArgs("UserDefineRefService", "ChooseValue");
    ASSERT_GE(args.size(), 6u);
    EXPECT_EQ(args[3], "");
    EXPECT_EQ(args[4], "warehouse");
    EXPECT_EQ(args[5], "");
    EXPECT_EQ(Cell(1, "cdefine23"), "");
}

// Two lists open in turn, first the class and then the project, and the choice fills four cells:
// code, name, class and class name.
TEST_F(ReferencesTest, TheLineProjectComesFromTheArchive) {
    ui().ExpectChooseRows("项目大类", std::vector<size_t>{0});
    ui().ExpectChooseRows("项目档案", std::vector<size_t>{1});
    Ctl().UserReferCell(1, "citemcode", *offers);
    EXPECT_EQ(LinePair("citemcode", "cname"), "002|生产线技术改造");
    EXPECT_EQ(LinePair("citem_class", "citemcname"), "00|工程项目");

    // Giving up at the class list ends the reference: the project list is not asked for and all
    // cells keep their values.
    ui().ExpectChooseRows("项目大类", std::nullopt);
    Ctl().UserReferCell(1, "citemcode", *offers);
    EXPECT_EQ(LinePair("citemcode", "cname"), "002|生产线技术改造");
}

// Three free values exist but only the two of cfree4 are offered. The cell takes column 1, the
// value, not the code in column 0; comparing with the offered row keeps the test free of the row
// order.
TEST_F(ReferencesTest, AFreeItemOffersOnlyItsOwnValues) {
    ui().ExpectChooseRows("参照", std::vector<size_t>{1});
    Ctl().UserReferCell(1, "cfree4", *offers);
    EXPECT_EQ(Offers().offeredColumns, (std::vector<std::string>{"代码", "自由项值", "对应条码"}));
    EXPECT_EQ(Offers().offeredRows.size(), 2u);
    EXPECT_EQ(Cell(1, "cfree4"), Offers().offeredRows[1][1]);

    // A value without a bar code is still offered, with an empty third column.
    ui().ExpectChooseRows("参照", std::nullopt);
    Ctl().UserReferCell(1, "cfree5", *offers);
    EXPECT_EQ(Offers().offeredRows, (std::vector<std::vector<std::string>>{{"O", "其他", ""}}));
    EXPECT_EQ(Cell(1, "cfree5"), "");
}

// The rule is called directly so that its answer can be read. A reference id is already set, so
// only cancel = -1 stops the list; a header item without a rule is let through with cancel 0
// instead.
TEST_F(ReferencesTest, OtherLineCellsGetNoReference) {
    for (const char* key : {"cbatch", "dduedate", "iquantity", "cinvname"}) {
        std::string value = "v";
        suite::ReferArgs args;
        args.refId = "warehouse_AA";
        Rules().BodyBeforeRefer(1, Ctl().BodyColumnOf(key), value, args);
        EXPECT_EQ(args.cancel, -1) << key;
        EXPECT_EQ(value, "v") << key;
    }
}

// Row 2 of the list is 03, and the choice fills both the code and the name.
TEST_F(ReferencesTest, TheRequirementTypeReferenceOffersTypesInUse) {
    ui().ExpectChooseRows("需求类型", std::vector<size_t>{2});
    Ctl().UserReferHeader("crdcode", *offers);
    EXPECT_EQ(Offers().OfferedCodes(), (std::vector<std::string>{"01", "02", "03"}));
    EXPECT_EQ(Pair("crdcode", "crdname"), "03|办公耗用");
}

struct DepartmentOffer {
    const char* what;
    // No value means the user is not restricted at all. A list, even an empty one, restricts the
    // user to what it names.
    std::optional<std::vector<std::string>> granted;
    std::optional<std::string> option;  // nullopt: no option row
    std::vector<std::string> offered;
};

// A department must be in use and, when rights apply, be granted. A missing option row counts as
// rights on, so only 0101 is left there; switched off, the option makes the grants meaningless.
TEST_F(ReferencesTest, TheDepartmentReferenceKeepsToEndDepartmentsInUseAndTheUsersRights) {
    // The end date equals the day of the fixture's clock and voucher, so a department is out of
    // use from its end date on. That is why 03 is not offered although it is granted in the first
    // case.
    Db().Execute("update department set ddependdate = '2026-12-14' where cdepcode = '03'");
    const DepartmentOffer cases[] = {
        {"rights on", std::vector<std::string>{"0101", "02", "03"}, "1", {"0101", "02"}},
        {"rights off", std::vector<std::string>{"0101"}, "0", {"0101", "0102", "02"}},
        {"option row missing", std::vector<std::string>{"0101"}, std::nullopt, {"0101"}},
        {"not restricted", std::nullopt, "1", {"0101", "0102", "02"}},
    };
    for (const DepartmentOffer& c : cases) {
        // The grants are replaced in each round, so no case inherits rights from the one before.
        RestrictDepartments(c.granted);
        if (c.option)
            DepartmentRightsOption(*c.option == "1");
        else
            RemoveOption("ST", "7241");
        ui().ExpectChooseRows("部门档案", std::nullopt);
        Ctl().UserReferHeader("cdepcode", *offers);
        EXPECT_EQ(Offers().OfferedCodes(), c.offered) << c.what;
    }
}

// Pressing the reference on the name fills the code too. Person 003 belongs to department 02, so
// he cannot stay once 0102 is chosen.
TEST_F(ReferencesTest, TheDepartmentReferenceFillsThePairAndDropsThePerson) {
    Ctl().SetHeaderText("cpersoncode", "003");
    ui().ExpectChooseRows("部门档案", std::vector<size_t>{1});
    Ctl().UserReferHeader("cdepname", *offers);
    EXPECT_EQ(Pair("cdepcode", "cdepname"), "0102|装配车间");
    EXPECT_EQ(Head("cpersoncode"), "");
}

struct PersonOffer {
    const char* what;
    // As for departments: no value means not restricted, a list means only these.
    std::optional<std::vector<std::string>> granted;
    bool rightsOn;
    const char* department;  // the header's
    std::vector<std::string> offered;
};

// The header's department and the grants must both hold: 0102 is not among the granted 0101 and
// 02, so that case offers nobody. The last case shows that a quote in the department is matched as
// part of the code and does not widen the list.
TEST_F(ReferencesTest, ThePersonReferenceOffersPersonsOfPermittedDepartments) {
    // Closing 03 takes persons 004 to 006 out of the list, also with rights off.
    Db().Execute("update department set ddependdate = '2026-12-01' where cdepcode = '03'");
    const PersonOffer cases[] = {
        {"every department in use", std::nullopt, true, "", {"001", "002", "003"}},
        {"the header's department", std::nullopt, true, "0102", {"002"}},
        {"granted departments", std::vector<std::string>{"0101", "02"}, true, "", {"001", "003"}},
        {"granted and the header's", std::vector<std::string>{"0101", "02"}, true, "0102", {}},
        {"rights off", std::vector<std::string>{"0101"}, false, "", {"001", "002", "003"}},
        {"a quote in the header's department", std::nullopt, true, "01' or '1'='1", {}},
    };
    for (const PersonOffer& c : cases) {
        RestrictDepartments(c.granted);
        DepartmentRightsOption(c.rightsOn);
        // An empty department drops the filter that the case before it may have left in the
        // header.
        Ctl().SetHeaderText("cdepcode", c.department);
        ui().ExpectChooseRows("职员档案", std::nullopt);
        Ctl().UserReferHeader("cpersoncode", *offers);
        EXPECT_EQ(Offers().OfferedCodes(), c.offered) << c.what;
    }
}

// When the rights cannot be read, the filter becomes a list that matches no department. The list
// is then empty instead of showing everybody.
TEST_F(ReferencesTest, RightsThatCannotBeReadOfferNoPerson) {
    services->rights = [] { return std::unique_ptr<suite::DataRights>(); };  // no service at all
    DepartmentRightsOption(true);
    ui().ExpectChooseRows("职员档案", std::nullopt);
    Ctl().UserReferHeader("cpersoncode", *offers);
    EXPECT_TRUE(Offers().OfferedCodes().empty());
    EXPECT_EQ(Rules().m_DepRights, "''");
}

// m_DepRights outlives a single reference. The reference on the code sets it anew each time, while
// the one on the name uses what is there: with rights off the name still offers only 003, and the
// code then offers all six. The order of the calls in this test therefore matters.
TEST_F(ReferencesTest, ThePersonNameKeepsTheLastRightsWhenRightsAreOff) {
    RestrictDepartments(std::vector<std::string>{"02"});
    DepartmentRightsOption(true);
    ui().ExpectChooseRows("职员档案", std::nullopt);
    Ctl().UserReferHeader("cpersoncode", *offers);
    // The rest of the test means something only if the granted department was really stored by the
    // first reference.
    ASSERT_EQ(Rules().m_DepRights, "'02'");

    DepartmentRightsOption(false);
    ui().ExpectChooseRows("职员档案", std::nullopt);
    Ctl().UserReferHeader("cpersonname", *offers);
    EXPECT_EQ(Offers().OfferedCodes(), (std::vector<std::string>{"003"}));
    ui().ExpectChooseRows("职员档案", std::nullopt);
    Ctl().UserReferHeader("cpersoncode", *offers);
    EXPECT_EQ(Offers().OfferedCodes(), (std::vector<std::string>{"001", "002", "003", "004", "005", "006"}));
}

// The header had no department, so both department values can only come from the chosen person.
TEST_F(ReferencesTest, AChosenPersonBringsHisDepartment) {
    ui().ExpectChooseRows("职员档案", std::vector<size_t>{2});
    Ctl().UserReferHeader("cpersoncode", *offers);
    EXPECT_EQ(Pair("cpersoncode", "cpersonname"), "003|王强");
    EXPECT_EQ(Pair("cdepcode", "cdepname"), "02|设备部");
}

TEST_F(ReferencesTest, AHeaderProjectWithoutClassComesFromTheArchive) {
    // The second class gives the class list a row 1, which the later part of the test chooses.
    Db().Execute("insert into fitem (citem_class, citem_name) values ('ch', '存货')");
    ui().ExpectChooseRows("项目大类", std::vector<size_t>{0});
    ui().ExpectChooseRows("项目档案", std::vector<size_t>{0});
    Ctl().UserReferHeader("cname", *offers);
    EXPECT_EQ(Pair("citemcode", "cname"), "001|厂房改造工程");
    EXPECT_EQ(Pair("citem_class", "citemcname"), "00|工程项目");

    // A project of the class "ch" is an inventory item.
    Ctl().SetHeaderText("citem_class", "");
    ui().ExpectChooseRows("项目大类", std::vector<size_t>{1});
    ui().ExpectChooseRows("项目档案", std::vector<size_t>{2});
    Ctl().UserReferHeader("citemcode", *offers);
    EXPECT_EQ(Pair("citemcode", "cname"), "0101003|角钢");
    EXPECT_EQ(Pair("citem_class", "citemcname"), "ch|存货");
}

// With a class already in the header only one list opens, and the class stays as it is. For "ch"
// the rows are inventory items, for "00" the projects of that class.
TEST_F(ReferencesTest, AHeaderProjectOfAClassComesFromItsList) {
    Ctl().SetHeaderText("citem_class", "ch");
    ui().ExpectChooseRows("参照", std::vector<size_t>{1});
    Ctl().UserReferHeader("cname", *offers);
    EXPECT_EQ(Offers().offeredRows.size(), 12u);  // every item, without purchase or date filter
    EXPECT_EQ(Pair("citemcode", "cname"), "0101002|钢板");
    EXPECT_EQ(Head("citem_class"), "ch");

    Ctl().SetHeaderText("citem_class", "00");
    Ctl().SetHeaderText("citemcname", "工程项目");
    ui().ExpectChooseRows("参照", std::vector<size_t>{0});
    Ctl().UserReferHeader("citemcode", *offers);
    EXPECT_EQ(Pair("citemcode", "cname"), "001|厂房改造工程");

    ui().ExpectChooseRows("参照", std::nullopt);
    Ctl().UserReferHeader("citemcode", *offers);
    EXPECT_EQ(Pair("citemcode", "cname"), "001|厂房改造工程");
}

// The class code becomes part of a table name, which cannot be bound as a parameter. A code that
// does not fit must therefore end the reference before any list opens, and the project keeps its
// x.
TEST_F(ReferencesTest, AClassCodeThatCannotNameATableOffersNoList) {
    for (const char* cls : {"zz", "00 union select cpsn_num, cpsn_name from hr_hi_person"}) {
        Ctl().SetHeaderText("citem_class", cls);
        Ctl().SetHeaderText("citemcode", "x");
        Ctl().UserReferHeader("citemcode", *offers);  // no prompt
        EXPECT_EQ(Head("citemcode"), "x") << cls;
    }
}

// Only the class pair is filled. Unlike a chosen department, which drops the person, a chosen
// class does not clear the project.
TEST_F(ReferencesTest, AProjectClassChosenKeepsTheProject) {
    Ctl().SetHeaderText("citemcode", "001");
    Ctl().SetHeaderText("cname", "厂房改造工程");
    ui().ExpectChooseRows("参照", std::vector<size_t>{0});
    Ctl().UserReferHeader("citemcname", *offers);
    EXPECT_EQ(Pair("citem_class", "citemcname"), "00|工程项目");
    EXPECT_EQ(Pair("citemcode", "cname"), "001|厂房改造工程");
}

// The control's own reference id must come back unchanged and without a filter, so the calendar or
// list of the control itself still opens.
TEST_F(ReferencesTest, HeaderItemsWithoutRuleKeepTheControlsReference) {
    std::string value = "2026-12-14";
    suite::ReferArgs args;
    args.refId = "own";
    Rules().HeadBeforeRefer("ddate", value, args);
    EXPECT_EQ(args.cancel, 0);
    EXPECT_EQ(args.refId, "own");
    EXPECT_EQ(args.filter, "");
}

}  // namespace
}  // namespace rulestest
