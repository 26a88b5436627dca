/*
 * Checks how restrictions and grants stored in an account become the quoted code list of
 * GetRightCodes. Each test writes through the account's own connection, then asks a
 * LocalDataRights, whose InitDataRights must succeed before codes can be read. An unrestricted
 * user gets empty text and a restricted user without a matching grant gets a pair of quotes, so a
 * caller must keep the two apart.
 */
#include "suite/services/data_rights.h"

#include <gtest/gtest.h>

#include "suite_account.h"

namespace {

using suitetest::SuiteAccount;

TEST(DataRightsTest, RightCodesPerUser) {
    SuiteAccount account;
    suite::Connection& db = account.Db();
    suite::SetUserRestricted(db, "free", "不受限", false);
    suite::SetUserRestricted(db, "some", "受限", true);
    suite::SetUserRestricted(db, "none", "受限无授权", true);
    // Granted out of order, with an apostrophe, and alongside grants that must not count.
    for (const char* code : {"D02", "O'B", "D01"}) suite::GrantDataRight(db, "some", "Department", "W", code);
    // Object and mode must both match the question: neither this read grant nor the warehouse
    // grant below may show up in the department list for "W".
    suite::GrantDataRight(db, "some", "Department", "R", "D09");
    suite::GrantDataRight(db, "some", "Warehouse", "W", "W01");
    suite::GrantDataRight(db, "none", "Warehouse", "W", "W01");
    suite::GrantDataRight(db, "free", "Department", "W", "D01");  // unrestricted: grants do not narrow

    struct Case {
        const char* user;
        const char* expected;
    } cases[] = {
        {"free", ""},
        {"some", "'D01','D02','O''B'"},
        {"SOME", "'D01','D02','O''B'"},  // user ids compare as codes
        {"none", "''"},
        {"stranger", "''"},  // unknown users fail closed
    };
    suite::CallLog log;
    for (const auto& c : cases) {
        suite::LocalDataRights rights(log);
        // Starts non-empty to show that a successful InitDataRights clears it.
        std::string err = "stale";
        ASSERT_TRUE(rights.InitDataRights(account.ConnectionText(), c.user, 0, 0, err));
        EXPECT_EQ(err, "");
        EXPECT_EQ(rights.GetRightCodes("Department", "", "W"), c.expected) << c.user;
    }
}

TEST(DataRightsTest, NothingIsCachedBetweenCalls) {
    SuiteAccount account;
    suite::SetUserRestricted(account.Db(), "u", "", true);
    suite::CallLog log;
    suite::LocalDataRights rights(log);
    std::string err;
    ASSERT_TRUE(rights.InitDataRights(account.ConnectionText(), "u", 0, 0, err));
    EXPECT_EQ(rights.GetRightCodes("Department", "", "W"), "''");
    suite::GrantDataRight(account.Db(), "u", "Department", "W", "D05");
    // The same object sees the new grant without another InitDataRights.
    EXPECT_EQ(rights.GetRightCodes("Department", "", "W"), "'D05'");
    suite::SetUserRestricted(account.Db(), "u", "", false);
    EXPECT_EQ(rights.GetRightCodes("Department", "", "W"), "");
}

TEST(DataRightsTest, UninitialisedServiceRefuses) {
    suite::CallLog log;
    suite::LocalDataRights rights(log);
    std::string err;
    EXPECT_FALSE(rights.InitDataRights("account=", "u", 0, 0, err));
    EXPECT_FALSE(err.empty());
    // Throwing matters here, because empty text would read as unrestricted.
    EXPECT_THROW(rights.GetRightCodes("Department", "", "W"), suite::Error);
}

}  // namespace
