// The decimals the stock and purchasing windows show their numbers with, read from the account.
#include "db/host_decimals.h"

#include <gtest/gtest.h>

#include "support/temp_account.h"

namespace {

TEST(HostDecimals, TheAccountsCountsAndANewAccountsWhereTheTextIsNoNumber) {
    testsupport::TempAccount account;
    suite::Connection& db = account.Db();
    const suite::HostDecimals fresh = db::ReadHostDecimals(db);
    EXPECT_EQ(fresh.quantities, 2);
    EXPECT_EQ(fresh.prices, 2);
    EXPECT_EQ(fresh.pieces, 2);
    EXPECT_EQ(fresh.rates, 4);

    auto set = [&](const char* cid, const char* value) {
        db.Execute("update accinformation set cvalue=? where csysid='AA' and cid=?",
                   {std::string(value), std::string(cid)});
    };
    set("19", "3");
    set("20", "4.0");
    set("42", "");
    db.Execute("delete from accinformation where csysid='AA' and cid='43'");
    const suite::HostDecimals read = db::ReadHostDecimals(db);
    EXPECT_EQ(read.quantities, 3);
    EXPECT_EQ(read.prices, 4);
    EXPECT_EQ(read.pieces, 2);  // no number: a new account's
    EXPECT_EQ(read.rates, 4);   // no row: a new account's
}

}  // namespace
