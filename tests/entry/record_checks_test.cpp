/*
 * Checks the record helpers against a handful of plans: whether a record exists, whether its row
 * version still matches, which record browsing reaches, and how database error texts are
 * translated. Plans are built once in SetUp for each test, and Browse turns the returned XML into
 * a single id so that the directions can be compared in a table.
 */
#include <gtest/gtest.h>

#include "entry/record_checks.h"
#include "entry/xml_rows.h"
#include "support/plan_builder.h"
#include "support/scripted_state.h"
#include "suite/db/xml_document.h"

namespace {

struct RecordChecksTest : testsupport::ScriptedModuleTest {
    void SetUp() override {
        auto& db = account.Db();
        // As text these ids would sort 1, 10, 100, 2, 9, so stepping from 9 to 10 and ending at
        // 100 proves a numeric order. Ids below 10 belong to D1, the others to D2.
        for (int id : {1, 2, 9, 10, 100})
            testsupport::PlanBuilder(db).Id(id).Code("P" + std::to_string(id)).Department(id < 10 ? "D1" : "D2").Insert();
        db.Execute("insert into qv_whdep(cwhcode,cdepcode) values('1','23')");
    }
    std::string Browse(const std::string& key, int direction) {
        pugi::xml_document doc;
        entry::BrowseRecord(state().session, key, "qv_MaterialAppVouch", "id", doc, direction);
        // An empty result becomes a dash, which no id can equal.
        auto rows = suite::SelectRows(doc);
        return rows.empty() ? "-" : entry::GetRowValue(doc, "id");
    }
};

TEST_F(RecordChecksTest, ExistenceHonoursTheExtraConditionAndComparesJoinedCodesPerColumn) {
    EXPECT_TRUE(entry::RecordExists(state().session, "P9", "qv_MaterialAppVouch", "ccode"));
    EXPECT_TRUE(entry::RecordExists(state().session, "p9", "qv_MaterialAppVouch", "ccode"));  // codes ignore case
    EXPECT_FALSE(entry::RecordExists(state().session, "P9", "qv_MaterialAppVouch", "ccode", " and cdepcode=?", {"D2"}));
    // The quotes stay part of the code sought, so the condition inside it does not widen the
    // search.
    EXPECT_FALSE(entry::RecordExists(state().session, "x' or '1'='1", "qv_MaterialAppVouch", "ccode"));

    auto& db = state().Conn();
    EXPECT_TRUE(entry::RecordExistsAll(db, "qv_whdep", {{"cwhcode", "1"}, {"cdepcode", "23"}}));
    // Joined together, 12 and 3 give the same 123 as the stored 1 and 23, so this would match if
    // the columns were not compared one by one.
    EXPECT_FALSE(entry::RecordExistsAll(db, "qv_whdep", {{"cwhcode", "12"}, {"cdepcode", "3"}}));
}

TEST_F(RecordChecksTest, RowUnchangedOnlyWhileTheVersionMatches) {
    std::string version = account.Db().Query("select hxts from qv_materialappm where id=2").Text("hxts");
    EXPECT_TRUE(entry::IsRowUnchanged(state().session, 2, version, "qv_MaterialAppVouch", "id", "hxts"));
    // Any update of the row must change hxts, even one that touches just the memo.
    account.Db().Execute("update qv_MaterialAppVouch set cmemo='x' where id=2");
    EXPECT_FALSE(entry::IsRowUnchanged(state().session, 2, version, "qv_MaterialAppVouch", "id", "hxts"));
    // A row that does not exist counts as changed.
    EXPECT_FALSE(entry::IsRowUnchanged(state().session, 77, version, "qv_MaterialAppVouch", "id", "hxts"));
}

TEST_F(RecordChecksTest, BrowsingComparesKeysNumerically) {
    const std::tuple<std::string, int, std::string> cases[] = {
        {"", entry::BrowseFirst, "1"}, {"", entry::BrowseLast, "100"}, {"9", entry::BrowseNext, "10"},
        {"10", entry::BrowsePrevious, "9"}, {"100", entry::BrowseNext, "-"}, {"1", entry::BrowsePrevious, "-"},
        {"9", entry::BrowseExact, "9"}, {"9 or 1=1", entry::BrowseExact, "-"},
    };
    for (const auto& [key, direction, expected] : cases) EXPECT_EQ(Browse(key, direction), expected) << key << direction;
    // A direction outside the known ones is an error, not an empty result.
    EXPECT_THROW(Browse("1", 5), suite::Error);

    account.Db().Execute("delete from qv_MaterialAppVouch");
    EXPECT_EQ(Browse("", entry::BrowseFirst), "-");
    EXPECT_EQ(Browse("", entry::BrowseLast), "-");
}

TEST_F(RecordChecksTest, ErrorTextIsTranslatedOnlyByKnownFragments) {
    EXPECT_EQ(entry::TranslateDbError(state().errorTexts, "UNIQUE constraint failed"), "UNIQUE constraint failed");
    state().errorTexts = {{"UNIQUE", "编码重复"}, {"NOT NULL", "不能为空"}};
    // A known fragment replaces the whole message and adds a line break; a message without one
    // comes back as it was.
    EXPECT_EQ(entry::TranslateDbError(state().errorTexts, "UNIQUE constraint failed"), "编码重复\r\n");
    EXPECT_EQ(entry::TranslateDbError(state().errorTexts, "disk full"), "disk full");
}

}  // namespace
