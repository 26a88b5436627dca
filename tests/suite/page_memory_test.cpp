// The file engine's cached pages kept in slots of their own: a connection's rows read back the same
// while other connections' pages come and go, and a block the engine resizes keeps its bytes.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <string>

#include "suite_account.h"

namespace {

using suitetest::SuiteAccount;

// Every row's own text, so that a page read wrong or emptied shows in the sums.
std::string Digest(suite::Connection& db, int upTo) {
    suite::FileEngineStatements engineOnly(db);
    return db.Scalar("SELECT count(*) || ' ' || sum(length(memo)) || ' ' || sum(id * unicode(substr(memo, id % 300 + 1, 1))) "
                     "FROM w WHERE id <= ?",
                     {static_cast<long long>(upTo)})
        ->Text();
}

TEST(PageMemoryTest, RowsReadTheSameWhileAnotherConnectionsPagesComeAndGo) {
    SuiteAccount account;
    suite::Connection& db = account.Db();
    // About 2,500 pages, more than there are slots; a sixth of them is what the first connection
    // keeps cached while another reads them all and closes.
    const int rows = 30000;
    const int part = 5000;
    {
        // Made with the engine's own functions: no server runs this test's statements.
        suite::FileEngineStatements engineOnly(db);
        db.ExecuteScript(
            "CREATE TABLE w (id INTEGER PRIMARY KEY, memo TEXT);"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30000) "
            "INSERT INTO w SELECT i, substr(replace(hex(zeroblob(150)), '00', printf('%03d', i % 997)) || i, 1, 300) "
            "FROM n;");
    }
    const std::string all = Digest(db, rows);
    ASSERT_EQ(all.substr(0, all.find(' ')), "30000");
    const std::string first = Digest(db, part);
    for (int round = 0; round < 3; ++round) {
        {
            suite::Connection other;
            other.Open(account.ConnectionText());
            EXPECT_EQ(Digest(other, rows), all) << "round " << round;
        }  // its pages given back: the blocks it alone used go back to the system
        EXPECT_EQ(Digest(db, part), first) << "the first connection's cached pages, round " << round;
        EXPECT_EQ(Digest(db, rows), all) << "round " << round;
    }
    suite::Connection last;
    last.Open(account.ConnectionText());
    EXPECT_EQ(Digest(last, rows), all);
}

TEST(PageMemoryTest, ABlockResizedKeepsItsBytes) {
    SuiteAccount account;  // the engine set up as every connection has it
    const std::pair<int, int> cases[] = {
        {4360, 4000}, {4360, 4608}, {4360, 9000}, {4608, 100000}, {2000, 4360}, {4097, 4097},
    };
    for (const auto& [from, to] : cases) {
        auto* block = static_cast<unsigned char*>(sqlite3_malloc(from));
        ASSERT_NE(block, nullptr);
        ASSERT_GE(sqlite3_msize(block), static_cast<sqlite3_uint64>(from));
        for (int i = 0; i < from; ++i) block[i] = static_cast<unsigned char>(i * 7 + 1);
        auto* resized = static_cast<unsigned char*>(sqlite3_realloc(block, to));
        ASSERT_NE(resized, nullptr) << from << " -> " << to;
        EXPECT_GE(sqlite3_msize(resized), static_cast<sqlite3_uint64>(to)) << from << " -> " << to;
        int differing = 0;
        for (int i = 0; i < std::min(from, to); ++i) differing += resized[i] != static_cast<unsigned char>(i * 7 + 1);
        EXPECT_EQ(differing, 0) << from << " -> " << to;
        sqlite3_free(resized);
    }
}

}  // namespace
