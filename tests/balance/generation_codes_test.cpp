// The generation's requisition codes: the account's one counter of requisitions, stepping past
// every code a stored requisition bears (typed by hand in the purchasing window ahead of the
// counter, or stored while another station held the requisitions), so no two requisitions share
// a code and deleting one never reaches another's plan lines.
#include <gtest/gtest.h>

#include <future>

#include "balance/balance_fixture.h"
#include "db/account_upgrade.h"
#include "suite/db/requisition_codes.h"
#include "suite/db/table_lock_key.h"
#include "support/held_keys.h"

namespace balancetest {
namespace {

class GenerationCodesTest : public BalanceTest {
protected:
    // Two items of an office plan (purchased whole), each its own requisition (option 7217: one
    // line each).
    void StoreOfficePlan() {
        Store({1, "P001", {{11, "0202002", "3"}, {12, "0301002", "4"}}, "0101", "03"});
        SetOption("7217", "1");
    }
    std::string Counter() {
        return Column("select cNumber from VoucherHistory where CardNumber = '27' and cContent is null");
    }
    std::string Links() {
        return Column("select autoid, cpcode, cpautoid from qv_MaterialAppVouchs where cpcode is not null order by autoid");
    }
};

// Requisitions typed in the purchasing window hold 0000000002 and 0000000004 while the counter
// says 1: the generation's two requisitions take 0000000003 and 0000000005, and the counter
// stands at the last taken.
TEST_F(GenerationCodesTest, ARunStepsPastCodesTypedAheadOfTheCounter) {
    StoreOfficePlan();
    Db().Execute("insert into VoucherHistory (CardNumber, cNumber) values ('27', '1')");
    StoreRequisition(Db(), 1, "0000000002", {{101, "0202002", "2", ""}});
    StoreRequisition(Db(), 2, "0000000004", {{102, "0301002", "1", ""}});
    Load();
    MarkSubtotal("0202002");
    MarkSubtotal("0301002");
    ExpectDone("0000000003,0000000005");
    Generate();

    EXPECT_EQ(Column("select ID, cCode from pu_appvouch order by ID"),
              "1 0000000002|2 0000000004|3 0000000003|4 0000000005");
    EXPECT_EQ(Column("select cCode from pu_appvouch group by cCode having count(*) > 1"), "");
    EXPECT_EQ(Links(), "11 0000000003 103|12 0000000005 104");
    EXPECT_EQ(Counter(), "5");
}

// An account of version 9 whose purchasing window coded 400 requisitions by their keys while the
// counter stayed at 1: after the upgrade the generation's requisitions take the codes after every
// stored one, and no code is borne twice.
TEST_F(GenerationCodesTest, AfterTheUpgradeARunTakesTheCodesAfterEveryStoredOne) {
    StoreOfficePlan();
    Db().Execute("insert into VoucherHistory (CardNumber, cNumber) values ('27', '1')");
    for (long long id = 1; id <= 400; ++id)
        StoreRequisition(Db(), id, suite::RequisitionCode(id), {{1000 + id, "0202002", "2", "2"}});
    db::RecordAccountVersion(Db(), 9);
    db::UpgradeAccount(Db());
    EXPECT_EQ(Counter(), "400");

    Load();
    MarkSubtotal("0202002");
    MarkSubtotal("0301002");
    ExpectDone("0000000401,0000000402");
    Generate();
    EXPECT_EQ(Column("select ID, cCode from pu_appvouch where ID > 400 order by ID"), "401 0000000401|402 0000000402");
    EXPECT_EQ(Column("select cCode from pu_appvouch group by cCode having count(*) > 1"), "");
    EXPECT_EQ(Counter(), "402");
}

// Another station saves a requisition under the code the counter would give next while the run
// starts: the run waits for the requisitions' lock and then takes the next code, never the same.
TEST_F(GenerationCodesTest, ARunWaitsForAStationStoringARequisitionAndTakesAnotherCode) {
    StoreOfficePlan();
    Load();
    MarkSubtotal("0202002");
    testsupport::HeldKeys other(
        account.ConnectionText(), {suite::TableLockKey("pu_appvouch")},
        {{"insert into pu_appvouch (ID, cCode, dDate) values (1, '0000000001', '2026-12-14')", {}},
         {"insert into pu_appvouchs (ID, AutoID, cInvCode, fQuantity) values (1, 1, '0202002', 6)", {}}});
    ExpectDone("0000000002");
    auto run = std::async(std::launch::async, [this] { Generate(); });
    EXPECT_TRUE(testsupport::StillWaiting(run, other));
    other.Release();
    run.get();
    EXPECT_EQ(Column("select ID, cCode from pu_appvouch order by ID"), "1 0000000001|2 0000000002");
    EXPECT_EQ(Links(), "11 0000000002 2");
    EXPECT_EQ(Counter(), "2");
}

}  // namespace
}  // namespace balancetest
