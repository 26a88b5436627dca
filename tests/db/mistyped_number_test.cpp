// A text that is no number, compared with a number column in a read, finds nothing on either
// engine: the embedded engine compares it as a text, the server is given no value for it instead
// of refusing the statement.
#include <gtest/gtest.h>

#include <tuple>

#include "support/temp_account.h"

namespace {

TEST(MistypedNumber, AReadComparingANumberWithAnotherTextFindsNothing) {
    testsupport::TempAccount account;
    suite::Connection& db = account.Db();
    db.ExecuteScript("CREATE TABLE numbered (id INTEGER, amount NUMERIC)");
    db.Execute("INSERT INTO numbered (id, amount) VALUES (1, 2.5), (9, 10)");
    const std::tuple<const char*, const char*, long long> cases[] = {
        {"id", "9", 1},       {"id", "9 or 1=1", 0}, {"id", "abc", 0},        {"id", "1.5", 0},
        {"amount", "2.5", 1}, {"amount", "2.5x", 0}, {"amount", "1e1", 1},
    };
    for (const auto& [column, key, found] : cases) {
        const std::string where = std::string(" WHERE ") + column + " = ?";
        EXPECT_EQ(db.Scalar("SELECT count(*) FROM numbered" + where, {std::string(key)})->Int(), found)
            << column << " " << key;
        EXPECT_EQ(db.Scalar("WITH n AS (SELECT * FROM numbered) SELECT count(*) FROM n" + where, {std::string(key)})
                      ->Int(),
                  found)
            << column << " " << key;
    }
}

}  // namespace
