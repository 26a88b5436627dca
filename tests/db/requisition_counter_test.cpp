// The requisitions' counter: the next number is the first after the counter's last whose code no
// stored requisition bears, found however many stored codes lie ahead of the counter; the upgrade
// of an account whose window coded its requisitions apart from the counter sets the counter past
// them. On both engines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/account_upgrade.h"
#include "suite/db/database.h"
#include "suite/db/requisition_codes.h"
#include "support/temp_account.h"

namespace {

struct CounterCase {
    const char* what;
    const char* counter;  // card 27's last number; nullptr: no counter row
    std::vector<std::string> stored;
    const char* next;
};

void Arrange(suite::Connection& db, const char* counter, const std::vector<std::string>& stored) {
    db.Execute("DELETE FROM pu_appvouch");
    db.Execute("DELETE FROM VoucherHistory WHERE CardNumber = '27'");
    if (counter) db.Execute("INSERT INTO VoucherHistory (CardNumber, cNumber) VALUES ('27', ?)", {std::string(counter)});
    long long id = 0;
    for (const std::string& code : stored)
        db.Execute("INSERT INTO pu_appvouch (ID, cCode, dDate) VALUES (?, ?, '2026-03-02')", {++id, code});
}

std::string Counter(suite::Connection& db) {
    auto value = db.Scalar("SELECT cNumber FROM VoucherHistory WHERE CardNumber = '27' AND cContent IS NULL");
    return value ? value->Text() : "<none>";
}

// Codes the counter could not have given (spaces, letters, another length) never hold it back, as
// they never equal one of its codes; codes behind the counter are passed over.
TEST(RequisitionCounter, TheNextNumberIsTheFirstFreeCodeAfterTheCounter) {
    std::vector<std::string> run;
    for (int n = 1; n <= 1200; ++n) run.push_back(suite::RequisitionCode(n));
    std::vector<std::string> runWithGap = run;
    runWithGap.erase(runWithGap.begin() + 799);  // 0000000800 free
    const std::vector<CounterCase> cases = {
        {"nothing stored", "1", {}, "0000000002"},
        {"no counter row", nullptr, {"0000000001", "0000000002"}, "0000000003"},
        {"1,200 coded by the window", "1", run, "0000001201"},
        {"the first free one inside them", "1", runWithGap, "0000000800"},
        {"behind the counter", "40", {"0000000039", "0000000040", "0000000042"}, "0000000041"},
        {"two of one code", "1", {"0000000002", "0000000002", "0000000003"}, "0000000004"},
        {"typed ahead", "1", {"0000000002", "0000000500"}, "0000000003"},
        {"other forms", "1",
         {" 0000000002", "0000000002 ", "000000002", "00000000002", "00000000O2", "QG-2026-0017", "2"},
         "0000000002"},
    };
    testsupport::TempAccount account;
    suite::Connection& db = account.Db();
    for (const CounterCase& c : cases) {
        SCOPED_TRACE(c.what);
        Arrange(db, c.counter, c.stored);
        const std::string next = c.next;
        const suite::RequisitionNumber found = suite::NextFreeRequisitionNumber(db);
        EXPECT_EQ(found.code, next.substr(next.size() - 10));
        EXPECT_EQ(found.number, std::stoll(next));
        EXPECT_EQ(Counter(db), c.counter ? c.counter : "<none>") << "nothing is recorded";
    }
}

// An account of version 9 whose purchasing window coded 1,200 requisitions by their keys while
// the counter stayed at 1, one typed ahead (0000001500) and one typed by hand otherwise: the
// upgrade sets the counter at the highest code, so the next save takes the code after it.
TEST(RequisitionCounter, TheUpgradeSetsTheCounterPastTheCodesTheWindowGave) {
    testsupport::TempAccount account;
    suite::Connection& db = account.Db();
    std::vector<std::string> stored;
    for (int n = 1; n <= 1200; ++n) stored.push_back(suite::RequisitionCode(n));
    stored.push_back("0000001500");
    stored.push_back("QG-2026-0017");
    Arrange(db, "1", stored);
    db::RecordAccountVersion(db, 9);

    db::UpgradeAccount(db);
    EXPECT_EQ(Counter(db), "1500");
    EXPECT_EQ(suite::TakeRequisitionCode(db), "0000001501");
    EXPECT_EQ(Counter(db), "1501");
}

// The counter already ahead of every stored code stays; one that holds no number is left for the
// save to tell.
TEST(RequisitionCounter, SettingTheCounterPastStoredCodesNeverMovesItBack) {
    testsupport::TempAccount account;
    suite::Connection& db = account.Db();
    const std::vector<std::pair<const char*, const char*>> cases = {{"2000", "2000"}, {"12", "25"}, {"x1", "x1"}};
    for (const auto& [counter, after] : cases) {
        SCOPED_TRACE(counter);
        Arrange(db, counter, {"0000000003", "0000000025", "QG-2026-0017"});
        suite::SetRequisitionCounterPastStoredCodes(db);
        EXPECT_EQ(Counter(db), after);
    }
    Arrange(db, nullptr, {"0000000003", "0000000025"});
    suite::SetRequisitionCounterPastStoredCodes(db);
    EXPECT_EQ(Counter(db), "25");
}

}  // namespace
