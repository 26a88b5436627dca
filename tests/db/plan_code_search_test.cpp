// Plans found by part of their code through the codes' index: the same rows as the plain condition,
// on both engines; which conditions are read through it; the index on an upgraded account and on a
// server that cannot have it.
#include "db/plan_code_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/account_upgrade.h"
#include "suite/db/database.h"
#include "suite/db/sql_text.h"
#include "support/temp_account.h"

namespace {

bool OnServer(const suite::Connection& db) { return db.GetDialect() == suite::Dialect::Server; }

// Plans of real codes, one line each (the first two), in two departments.
void StorePlans(suite::Connection& db) {
    struct Plan {
        long long id;
        const char* code;
        const char* dep;
    };
    const Plan plans[] = {{1, "QV2026050999", "01"},  {2, "qv2026060999", "02"}, {3, "QV2026-0999-A", "01"},
                          {4, "QV2026050998", "01"},  {5, "AB%0999", "01"},      {6, "AB_0999", "01"},
                          {7, "ABX0999", "02"},       {8, "领料2026-0999", "01"}, {9, "P0999", "01"}};
    for (const Plan& p : plans) {
        db.Execute("INSERT INTO qv_MaterialAppVouch (id, ccode, cdepcode, ddate) VALUES (?, ?, ?, '2026-06-01')",
                   {p.id, std::string(p.code), std::string(p.dep)});
        db.Execute("INSERT INTO qv_MaterialAppVouchs (autoid, id, cinvcode, iquantity) VALUES (?, ?, 'I1', 1)",
                   {p.id * 10 + 1, p.id});
    }
    db.Execute("INSERT INTO qv_MaterialAppVouchs (autoid, id, cinvcode, iquantity) VALUES (12, 1, 'I2', 2)");
}

// The plan list's lines under the condition, in the list's order.
std::string Lines(suite::Connection& db, const std::string& where) {
    std::string lines;
    suite::Recordset rs = db.Query("SELECT autoid FROM qv_kcmaterialapplist WHERE " + suite::Bracket(where) +
                                   " ORDER BY autoid");
    for (; !rs.Eof(); rs.MoveNext()) lines += (lines.empty() ? "" : ",") + rs.Text("autoid");
    return lines;
}

std::string Searched(suite::Connection& db, const std::string& where) {
    return db::PlanCodeSearch(where, db.Can());
}

// Whether the codes' index is read by the condition made of `where`.
bool ReadsIndex(suite::Connection& db, const std::string& where) {
    const std::string searched = Searched(db, where);
    return searched.find(OnServer(db) ? "ccode::text" : db::kPlanCodeIndex) != std::string::npos;
}

// A file account's index against its header table: the engine checks every entry.
void ExpectIndexWhole(suite::Connection& db) {
    if (OnServer(db)) return;
    EXPECT_NO_THROW(db.Execute("INSERT INTO qv_materialappvouch_code (qv_materialappvouch_code) VALUES ('integrity-check')"));
}

struct SearchCase {
    const char* where;
    const char* lines;  // those the plain condition meets
    bool indexed;       // read through the index
};

const SearchCase kSearches[] = {
    {"ccode like 'QV2026%'", "11,12,21,31,41", true},                    // the beginning, any letter case
    {"ccode like '%0999'", "11,12,21,51,61,71,81,91", true},             // the end
    {"ccode like '%0999%'", "11,12,21,31,51,61,71,81,91", true},         // the middle
    {"ccode like '%99'", "11,12,21,51,61,71,81,91", true},               // short, but at the code's end
    {"ccode like 'ab%'", "51,61,71", true},                              // short, at the code's beginning
    {"ccode like 'P0999'", "91", true},                                  // the whole code
    {"ccode like '%9'", "11,12,21,51,61,71,81,91", false},               // too short for the index
    {"ccode like '%02%'", "11,12,21,31,41,81", false},
    {"ccode like '%Qv2026-%'", "31", true},                              // letter case
    {"ccode like 'QV20260_0999'", "11,12,21", true},                     // _ is any one character
    {"ccode like 'AB_0999'", "51,61,71", true},
    {"ccode like 'AB\\_0999' escape '\\'", "61", true},                  // _ itself
    {"ccode like 'AB\\%0999' escape '\\'", "51", true},                  // a code with % in it
    {"ccode like '%料2026%'", "81", true},                               // characters, not bytes
    {"ccode like '%0999' and cdepcode = '02'", "21,71", true},
    {"( ( ccode like '%0999%' escape '\\') and (cdepcode in ('01')))", "11,12,31,51,61,81,91", true},  // the filter's form
    {"ccode like '%0998' or ccode like 'P%'", "41,91", false},           // under an or
    {"not ccode like '%0999%'", "41", false},                            // under a not
    {"ccode like '%XYZ%'", "", true},
};

TEST(PlanCodeSearch, FindsTheLinesThePlainConditionFinds) {
    testsupport::TempAccount account;
    suite::Connection& db = account.Db();
    StorePlans(db);
    for (const SearchCase& c : kSearches) {
        SCOPED_TRACE(c.where);
        EXPECT_EQ(Lines(db, c.where), c.lines);
        EXPECT_EQ(Lines(db, Searched(db, c.where)), c.lines) << Searched(db, c.where);
        EXPECT_EQ(ReadsIndex(db, c.where), c.indexed) << Searched(db, c.where);
    }
    ExpectIndexWhole(db);
}

// A condition the index could change in meaning, or that names another code, stays as written.
TEST(PlanCodeSearch, LeavesEveryOtherConditionAsWritten) {
    const char* kept[] = {
        "1=1",
        "ccode not like '%0999%'",
        "not (ccode like '%0999%')",
        "h.ccode like '%0999%'",
        "cinvcode like '%0999%'",
        "ccode like '%0999%' or cdepcode = '01'",
        "id in (select id from qv_MaterialAppVouch where ccode like '%0999%')",
        "ddate between '2026-01-01' and '2026-12-31' and ccode like '%0999%'",
        "ccode like ?",
        "ccode like '%0999%' || 'x'",
    };
    for (suite::Dialect dialect : {suite::Dialect::Embedded, suite::Dialect::Server})
        for (const char* where : kept) EXPECT_EQ(db::PlanCodeSearch(where, suite::CapabilitiesOf(dialect)), where);
}

// A plan stored, renumbered and deleted: the index follows each change.
TEST(PlanCodeSearch, TheIndexFollowsEveryChangeOfACode) {
    testsupport::TempAccount account;
    suite::Connection& db = account.Db();
    StorePlans(db);
    const std::string before = "ccode like '%2026-0777%'", after = "ccode like '%2026-0888%'";
    db.Execute("INSERT INTO qv_MaterialAppVouch (id, ccode, cdepcode) VALUES (20, 'QV2026-0777', '01')");
    db.Execute("INSERT INTO qv_MaterialAppVouchs (autoid, id, cinvcode, iquantity) VALUES (201, 20, 'I1', 1)");
    EXPECT_EQ(Lines(db, Searched(db, before)), "201");
    db.Execute("UPDATE qv_MaterialAppVouch SET ccode = 'QV2026-0888' WHERE id = 20");
    EXPECT_EQ(Lines(db, Searched(db, before)), "");
    EXPECT_EQ(Lines(db, Searched(db, after)), "201");
    ExpectIndexWhole(db);
    db.Execute("DELETE FROM qv_MaterialAppVouch WHERE id = 20");
    EXPECT_EQ(Lines(db, Searched(db, after)), "");
    EXPECT_EQ(Lines(db, Searched(db, "ccode like '%0999'")), "11,12,21,51,61,71,81,91");
    ExpectIndexWhole(db);
}

// An account of version 4 has no index of its codes: the upgrade makes it from the plans there are.
TEST(PlanCodeSearch, AnOlderAccountGetsTheIndexOfItsCodes) {
    testsupport::TempAccount account;
    suite::Connection& db = account.Db();
    if (OnServer(db))
        db.ExecuteScript("DROP INDEX ix_qv_materialappvouch_code_part");
    else
        db.ExecuteScript(
            "DROP TRIGGER qv_materialappvouch_code_ins; DROP TRIGGER qv_materialappvouch_code_del;"
            " DROP TRIGGER qv_materialappvouch_code_upd; DROP TABLE qv_materialappvouch_code;");
    StorePlans(db);
    db::RecordAccountVersion(db, 4);

    const db::UpgradeReport report = db::UpgradeAccount(db);

    EXPECT_EQ(report.to, db::kAccountVersion);
    EXPECT_EQ(report.steps.size(), static_cast<size_t>(db::kAccountVersion - 4));
    const std::string index =
        OnServer(db) ? "SELECT count(*) FROM pg_indexes WHERE indexname = 'ix_qv_materialappvouch_code_part'"
                     : "SELECT count(*) FROM sqlite_master WHERE name = 'qv_materialappvouch_code'";
    EXPECT_EQ(db.Scalar(index)->Int(), 1);
    ExpectIndexWhole(db);
    for (const SearchCase& c : kSearches) EXPECT_EQ(Lines(db, Searched(db, c.where)), c.lines) << c.where;
    // New plans reach it.
    db.Execute("INSERT INTO qv_MaterialAppVouch (id, ccode) VALUES (30, 'QV2026-0555')");
    db.Execute("INSERT INTO qv_MaterialAppVouchs (autoid, id, cinvcode, iquantity) VALUES (301, 30, 'I1', 1)");
    EXPECT_EQ(Lines(db, Searched(db, "ccode like '%-0555'")), "301");
    ExpectIndexWhole(db);
}

// A server whose database cannot have the extension (here a function of its name is in the way):
// the upgrade goes through and the list finds the same lines without the index.
TEST(PlanCodeSearch, AServerWithoutTheExtensionUpgradesAndFindsTheSameLines) {
    testsupport::TempAccount account;
    suite::Connection& db = account.Db();
    if (!OnServer(db)) GTEST_SKIP() << "a server's extension";
    db.ExecuteScript("DROP INDEX ix_qv_materialappvouch_code_part; DROP EXTENSION pg_trgm;"
                     " CREATE FUNCTION public.show_trgm(text) RETURNS text[] LANGUAGE sql AS 'SELECT NULL::text[]'");
    StorePlans(db);
    db::RecordAccountVersion(db, 4);

    const db::UpgradeReport report = db::UpgradeAccount(db);

    EXPECT_EQ(report.to, db::kAccountVersion);
    EXPECT_EQ(db::AccountVersion(db), db::kAccountVersion);
    EXPECT_EQ(db.Scalar("SELECT count(*) FROM pg_indexes WHERE indexname = 'ix_qv_materialappvouch_code_part'")->Int(), 0);
    for (const SearchCase& c : kSearches) EXPECT_EQ(Lines(db, Searched(db, c.where)), c.lines) << c.where;
}

}  // namespace
