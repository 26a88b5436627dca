/*
 * Checks the catalogue of references and the queries built from it. FindReference gives a
 * definition by id, BuildReferenceQuery turns a definition, two conditions and the granted codes
 * into SQL with bound parameters, and OpenStandardReference reads the rows from an account and
 * lets the person pick. The last test opens every standard reference, so a statement naming a
 * missing table or column fails here.
 */
#include "suite/services/reference_catalog.h"

#include <gtest/gtest.h>

#include "suite/console/interaction.h"
#include "suite_account.h"

namespace {

TEST(ReferenceCatalog, IdsCompareWithoutCase) {
    for (const char* id : {"inventory_AA", "Inventory_AA", "warehouse_aa", "Department_AA", "person_aa", "QVXQ_HH",
                           "v_qv_depsign", "qv_invfx", "InventoryClassNE_SA", "cneedid"})
        EXPECT_NE(suite::FindReference(id), nullptr) << id;
    // An unknown id gives a null pointer, so callers must test the result before using it.
    EXPECT_EQ(suite::FindReference("customer_aa"), nullptr);
    EXPECT_TRUE(suite::FindReference("cneedid")->fromDataSource);
}

TEST(ReferenceCatalog, ConditionsAreBracketedAndRightsBound) {
    const suite::ReferenceDefinition& dep = *suite::FindReference("department_aa");
    struct Case {
        const char* name;
        std::string filter, extra;
        // nullopt means no restriction by rights, while an empty list means nothing is granted and
        // becomes where 0=1. Codes go in as one ? each and travel in params, so a quote inside a
        // code cannot change the statement.
        std::optional<std::vector<std::string>> rights;
        std::string where;
        size_t params;
    } cases[] = {
        {"nothing", "", "", std::nullopt, "", 0},
        {"blank filter", "   ", "", std::nullopt, "", 0},
        {"filter", " bdepend=1 or ddependdate is null ", "", std::nullopt,
         " where (bdepend=1 or ddependdate is null)", 0},
        {"filter and extra", "bdepend=1", " cdepcode like '01%' ", std::nullopt,
         " where (bdepend=1) and (cdepcode like '01%')", 0},
        {"field markers", "#FN[cdepcode] not in (select cdepcode from qv_depsign)", "", std::nullopt,
         " where (cdepcode not in (select cdepcode from qv_depsign))", 0},
        {"rights", "bdepend=1", "", std::vector<std::string>{"01", "x') or 1=1 --"},
         " where (bdepend=1) and cdepcode in (?,?)", 2},
        {"no granted codes", "", "", std::vector<std::string>{}, " where 0=1", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each condition gets brackets of its own: without them, a following and would bind before
        // the or in bdepend=1 or ddependdate is null. A filter of blanks counts as none, and
        // #FN[cdepcode] is reduced to cdepcode.
        suite::ReferenceQuery q = suite::BuildReferenceQuery(dep, c.filter, c.extra, c.rights);
        EXPECT_EQ(q.sql, "select cdepcode, cdepname, bdepend, ddependdate from department" + c.where +
                             " order by cdepcode");
        EXPECT_EQ(q.params.size(), c.params);
    }
    // A reference without a rights column ignores codes.
    suite::ReferenceQuery wh = suite::BuildReferenceQuery(*suite::FindReference("warehouse_AA"), "", "",
                                                          std::vector<std::string>{});
    EXPECT_EQ(wh.sql.find("where"), std::string::npos);
}

TEST(ReferenceCatalog, Settings) {
    EXPECT_TRUE(suite::ParseReferenceSettings("<Ref><RefSet bAuth=\"1\" /></Ref>").auth);
    EXPECT_FALSE(suite::ParseReferenceSettings("<Ref><RefSet bAuth=\"0\" /></Ref>").auth);
    EXPECT_EQ(suite::ParseReferenceSettings("<Ref><RefSet bMultiSel='1' /></Ref>").multiSelect, true);
    // Without a setting multiSelect stays nullopt, not false.
    EXPECT_EQ(suite::ParseReferenceSettings("").multiSelect, std::nullopt);
    // Broken XML throws nothing and leaves auth off.
    EXPECT_FALSE(suite::ParseReferenceSettings("<Ref><RefSet bAuth=").auth);
}

TEST(ReferenceCatalog, EveryReferenceRunsOnTheAccount) {
    suitetest::SuiteAccount account(true);
    account.Db().ExecuteScript(
        "INSERT INTO department (cdepcode, cdepname, bdepend) VALUES ('0101', '机加车间', 1), ('02', '设备部', 1);"
        "INSERT INTO person (cpersoncode, cpersonname, cdepcode) VALUES ('001', '张伟', '0101'), "
        "('003', '王强', '02');");
    for (const suite::ReferenceDefinition& def : suite::StandardReferences()) {
        suite::ScriptedUi ui;
        ui.ExpectChooseRows(def.title, std::nullopt);
        // The scripted answer dismisses each list, so reading the rows is what is tested.
        EXPECT_NO_THROW(suite::OpenStandardReference(account.Db(), ui, {def.id, "", "", "", false, "demo"})) << def.id;
        ui.VerifyDone();
    }

    // The person reference takes the module's filter on the person's department.
    suite::ScriptedUi ui;
    ui.ExpectChooseRows("职员档案", std::vector<size_t>{0});
    auto rows = suite::OpenStandardReference(
        account.Db(), ui,
        {"person_aa",
         " PersonEntity_Department.cdepcode in (select cdepcode from department where bdepend=1 and "
         "(ddependdate>'2024-03-15' or ddependdate is null) )  and PersonEntity_Department.cdepcode='02'",
         "", "", false, "demo"});
    ASSERT_TRUE(rows);
    // The filter leaves the one person of department 02, so index 0 is 003 and not 001.
    EXPECT_EQ(rows->Text("cpersoncode"), "003");
    EXPECT_EQ(rows->Text("cpersonname"), "王强");
}

}  // namespace
