// The stock and purchasing windows show their numbers with the account's decimals, handed to them
// by whoever opens them.
#include <gtest/gtest.h>

#include "issue/issue_fixture.h"

namespace issuetest {
namespace {

TEST_F(IssueTest, AHostWindowShowsNumbersWithTheAccountsDecimals) {
    for (const auto& [cid, value] : {std::pair{"19", "3"}, {"20", "4"}, {"42", "1"}, {"43", "6"}})
        Db().Execute("update accinformation set cvalue=? where csysid='AA' and cid=?",
                     {std::string(value), std::string(cid)});
    auto w = Window(suite::HostVoucherKind::PurchaseReceipt);
    EXPECT_EQ(w->ctlVoucher.Decimals(1, "iquantity"), 3);
    EXPECT_EQ(w->ctlVoucher.Decimals(1, "funitprice"), 4);
    EXPECT_EQ(w->ctlVoucher.Decimals(1, "inum"), 1);
    EXPECT_EQ(w->ctlVoucher.Decimals(1, "iinvexchrate"), 6);
}

}  // namespace
}  // namespace issuetest
