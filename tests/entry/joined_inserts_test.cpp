// Line inserts joined into statements of many rows: the same rows stored, in few statements, and
// only inserts of the same columns joined.
#include "entry/joined_inserts.h"

#include <gtest/gtest.h>

#include "suite/db/database.h"
#include "support/scripted_state.h"

namespace {

// Line builds one insert with its parameters in column order. Without a memo the statement names
// id alone, so its text differs and it counts as a different set of columns.
struct JoinedInsertsTest : testsupport::ScriptedModuleTest {
    static entry::SqlStatement Line(long long id, const std::string& memo, bool withMemo = true) {
        if (!withMemo) return {" Insert Into qv_note(id) Values (?)", {id}};
        return {" Insert Into qv_note(id,memo) Values (?,?)", {id, memo}};
    }
};

TEST_F(JoinedInsertsTest, RowsOfTheSameColumnsGoTogetherInPowersOfTwo) {
    struct Case {
        int lines;
        std::vector<size_t> rowsPerStatement;
    };
    // A run is split into the powers of two that make up its length, largest first: 20 gives 16 +
    // 4 and 300 gives 256 + 32 + 8 + 4.
    const Case cases[] = {{1, {1}}, {2, {2}}, {20, {16, 4}}, {300, {256, 32, 8, 4}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        std::vector<entry::SqlStatement> lines;
        for (int i = 0; i < c.lines; ++i) lines.push_back(Line(i, "m" + std::to_string(i)));
        const auto joined = entry::JoinedInserts(lines);
        ASSERT_EQ(joined.size(), c.rowsPerStatement.size());
        // A row carries two parameters, id and memo, so a statement of 16 rows has 32.
        for (size_t s = 0; s < joined.size(); ++s) EXPECT_EQ(joined[s].params.size(), 2 * c.rowsPerStatement[s]);
        EXPECT_EQ(std::get<std::string>(joined[0].params[1]), "m0");
    }
    // Different columns are never joined, and the order of the lines stays.
    const auto mixed = entry::JoinedInserts({Line(1, "a"), Line(2, "", false), Line(3, "c")});
    // Joining the first and third line would store the third ahead of the second, so all three
    // stay separate.
    ASSERT_EQ(mixed.size(), 3u);
    EXPECT_EQ(mixed[1].sql, " Insert Into qv_note(id) Values (?)");
}

TEST_F(JoinedInsertsTest, StoresEveryLineAsSeparateInsertsWould) {
    auto& db = account.Db();
    db.ExecuteScript("CREATE TABLE qv_note (id INTEGER PRIMARY KEY, memo TEXT)");
    std::vector<entry::SqlStatement> lines;
    // Every third memo is empty; the others hold a quote and a drop statement, which is stored as
    // plain text because it travels as a parameter.
    for (int i = 1; i <= 21; ++i) lines.push_back(Line(i, i % 3 ? "x'); drop table qv_note; --" : ""));
    lines.push_back(Line(22, "", false));
    db.BeginTrans();
    // The result counts rows, not statements.
    EXPECT_EQ(entry::ExecuteInserts(db, lines), 22);
    db.CommitTrans();
    EXPECT_EQ(db.Scalar("SELECT count(*) FROM qv_note")->Int(), 22);
    EXPECT_EQ(db.Scalar("SELECT memo FROM qv_note WHERE id = 2")->Text(), "x'); drop table qv_note; --");
    EXPECT_TRUE(db.Scalar("SELECT memo FROM qv_note WHERE id = 22")->IsNull());
}

}  // namespace
