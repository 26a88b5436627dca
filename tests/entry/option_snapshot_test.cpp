// The module's options read at once: stored texts read as the option readers read them, and a row
// the account lacks as a new account has it.
#include "entry/option_snapshot.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "db/option_registry.h"
#include "suite/base/error.h"
#include "suite/db/receipt_timing.h"
#include "support/temp_account.h"

namespace {

struct OptionSnapshotTest : ::testing::Test {
    testsupport::TempAccount account;
    void Set(const std::string& id, std::optional<std::string> value) {
        account.Db().Execute("delete from accinformation where csysid='ST' and cid=?", {id});
        if (value) account.Db().Execute("insert into accinformation(csysid,cid,cvalue) values('ST',?,?)", {id, *value});
    }
    entry::OptionSnapshot Read() { return entry::ReadOptionSnapshot(account.Db()); }
};

TEST_F(OptionSnapshotTest, ANewAccountReadsAsTheRegistrySaysAndSoDoesOneWithoutRows) {
    const entry::OptionSnapshot fresh = Read();
    account.Db().Execute("delete from accinformation where csysid='ST'");
    for (const entry::OptionSnapshot& s : {fresh, Read()}) {
        EXPECT_FALSE(s.safeStock);
        EXPECT_TRUE(s.totalByItem);
        EXPECT_FALSE(s.overPlan);
        EXPECT_EQ(s.linesPerRequisition, "200");
        EXPECT_TRUE(s.costControlAtVerify);
        EXPECT_FALSE(s.outbound);
        EXPECT_FALSE(s.refuseOverdue);
        EXPECT_EQ(s.purchaseType, "");
        EXPECT_EQ(s.demandDepartmentField, "");
        EXPECT_FALSE(s.openOnLast);
        EXPECT_EQ(suite::ReceiptTimingOf(s.receiptTiming), suite::ReceiptTiming::AtVerify);
    }
    // The rights are off in a new account, but an account that lost their row keeps them checked.
    EXPECT_FALSE(fresh.departmentRights);
    EXPECT_TRUE(Read().departmentRights);
}

// A flag is off only for the exact text "0"; the over-plan option is held by "0" and "FALSE" in
// any letter case and with blanks around them.
TEST_F(OptionSnapshotTest, StoredTextsReadAsTheOptionReadersReadThem) {
    const struct {
        std::optional<std::string> stored;
        bool flag;
        bool overPlan;
    } cases[] = {{"0", false, false}, {"1", true, true},      {"", true, true},         {std::nullopt, true, true},
                 {" 0", true, false}, {"false", true, false}, {" FALSE ", true, false}, {"2", true, true}};
    for (const auto& c : cases) {
        Set(db::option::kDepartmentRights, c.stored);
        Set(db::option::kOverPlan, c.stored);
        if (!c.stored) {  // a NULL value, not a missing row
            account.Db().Execute("insert into accinformation(csysid,cid,cvalue) values('ST',?,NULL)",
                                 {std::string(db::option::kDepartmentRights)});
            account.Db().Execute("insert into accinformation(csysid,cid,cvalue) values('ST',?,NULL)",
                                 {std::string(db::option::kOverPlan)});
        }
        const entry::OptionSnapshot s = Read();
        EXPECT_EQ(s.departmentRights, c.flag) << "[" << c.stored.value_or("NULL") << "]";
        EXPECT_EQ(s.overPlan, c.overPlan) << "[" << c.stored.value_or("NULL") << "]";
    }
}

// A choice is on only for the text that names it, where a flag would be on for any text but "0".
TEST_F(OptionSnapshotTest, ChoicesAreOnOnlyForTheirOwnText) {
    const struct {
        const char* stored;
        bool refuseOverdue;
    } cases[] = {{"1", true}, {"2", false}, {" 1", false}, {"TRUE", false}, {"", false}};
    for (const auto& c : cases) {
        Set(db::option::kRefuseOverdue, c.stored);
        EXPECT_EQ(Read().refuseOverdue, c.refuseOverdue) << "[" << c.stored << "]";
    }
    account.Db().Execute("update accinformation set cvalue='Last' where csysid='ST' and cid=?",
                         {std::string(db::option::kVouchViewMode)});
    EXPECT_TRUE(Read().openOnLast);
}

// The stock option of when receipts take effect has one reader: the plans' receipt procedure (by
// the snapshot) and the requisitions' received quantities (by the account) read every stored text
// alike, and a text that is neither TRUE nor FALSE is refused naming it, never read as one of them.
TEST_F(OptionSnapshotTest, WhenReceiptsTakeEffectIsReadOneWayByBothReaders) {
    using suite::ReceiptTiming;
    const struct {
        std::optional<std::string> stored;  // nullopt: no row
        std::optional<ReceiptTiming> timing;  // nullopt: refused
    } cases[] = {{"TRUE", ReceiptTiming::AtVerify}, {"true", ReceiptTiming::AtVerify},
                 {" FALSE ", ReceiptTiming::AtSave}, {"false", ReceiptTiming::AtSave},
                 {"", ReceiptTiming::AtVerify},      {std::nullopt, ReceiptTiming::AtVerify},
                 {"1", std::nullopt},                {"FALSE1", std::nullopt},
                 {"yes", std::nullopt}};
    for (const auto& c : cases) {
        const std::string shown = c.stored.value_or("(无)");
        Set(db::option::kReceiptUpdatesPlans, c.stored);
        const entry::OptionSnapshot s = Read();  // reading the other options never fails on it
        if (c.timing) {
            EXPECT_EQ(suite::ReceiptTimingOf(s.receiptTiming), *c.timing) << shown;
            EXPECT_EQ(suite::ReadReceiptTiming(account.Db()), *c.timing) << shown;
            continue;
        }
        for (const auto& read : {std::function<void()>([&] { suite::ReceiptTimingOf(s.receiptTiming); }),
                                 std::function<void()>([&] { suite::ReadReceiptTiming(account.Db()); })}) {
            try {
                read();
                ADD_FAILURE() << shown << " read as a timing";
            } catch (const suite::Error& e) {
                EXPECT_NE(std::string(e.what()).find("[" + *c.stored + "]"), std::string::npos) << e.what();
            }
        }
    }
}

// The dialog shows a check box for each flag the registry places there and loads it from the
// snapshot: each such option needs its own field, read from its own row.
TEST_F(OptionSnapshotTest, EachCheckBoxOfTheDialogHasAFlagReadFromItsOwnRow) {
    for (const db::OptionSpec* box : db::DialogCheckBoxes())
        EXPECT_NE(entry::FlagIn(entry::OptionSnapshot{}, box->id), nullptr) << box->control;
    for (const entry::SnapshotFlag& on : entry::SnapshotFlags()) {
        for (const entry::SnapshotFlag& f : entry::SnapshotFlags()) Set(f.id, std::string(f.id == on.id ? "1" : "0"));
        const entry::OptionSnapshot s = Read();
        for (const entry::SnapshotFlag& f : entry::SnapshotFlags())
            EXPECT_EQ(s.*f.field, f.id == on.id) << "row " << on.id << ", flag " << f.id;
    }
}

TEST_F(OptionSnapshotTest, TextsAreReadAsStored) {
    Set(db::option::kLinesPerRequisition, "007");
    Set(db::option::kPurchaseType, "01");
    Set(db::option::kDemandDepartmentField, "cdefine28");
    const entry::OptionSnapshot s = Read();
    EXPECT_EQ(s.linesPerRequisition, "007");
    EXPECT_EQ(s.purchaseType, "01");
    EXPECT_EQ(s.demandDepartmentField, "cdefine28");
}

// The two options of other sub-systems that the module heeds are read with the others, each by
// its own sub-system: a row of the same id under "ST" does not count.
TEST_F(OptionSnapshotTest, OptionsOfOtherSubSystemsReadByTheirOwnSubSystem) {
    const struct {
        std::optional<std::string> workPlan, managed;  // nullopt: no row
        bool workPlanLink, managedPurchase;
    } cases[] = {{"1", "true", true, true},
                 {"EQ01", "TRUE", true, true},
                 {"", "false", false, false},
                 {std::nullopt, std::nullopt, false, false},
                 {" ", " true", true, false}};
    for (const auto& c : cases) {
        account.Db().Execute("delete from accinformation where cid in ('603','8505')");
        if (c.workPlan)
            account.Db().Execute("insert into accinformation(csysid,cid,cvalue) values('EQ','603',?)", {*c.workPlan});
        if (c.managed)
            account.Db().Execute("insert into accinformation(csysid,cid,cvalue) values('PU','8505',?)", {*c.managed});
        Set("603", "1");
        Set("8505", "true");
        const entry::OptionSnapshot s = Read();
        EXPECT_EQ(s.workPlanLink, c.workPlanLink) << c.workPlan.value_or("no row");
        EXPECT_EQ(s.managedPurchase, c.managedPurchase) << c.managed.value_or("no row");
    }
}

}  // namespace
