// Accounts that upgrade: the version an account records, the steps that bring an older account to
// this program's, the refusal of a newer one, and the option rows the registry adds. On both
// engines; a file account's copy aside is the embedded engine's alone.
#include "db/account_upgrade.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "db/balance_read_indexes.h"
#include "db/option_registry.h"
#include "db/procedures_balance.h"
#include "suite/db/database.h"
#include "suite/base/error.h"
#include "support/temp_account.h"

namespace {

namespace fs = std::filesystem;

bool OnServer(const suite::Connection& db) { return db.GetDialect() == suite::Dialect::Server; }

std::string OptionText(suite::Connection& db, const std::string& sysId, const std::string& id) {
    auto value = db.Scalar("SELECT cvalue FROM accinformation WHERE csysid = ? AND cid = ?", {sysId, id});
    return value ? value->Text() : "<missing>";
}

// An account as a program before recorded versions left it: no version row.
void MakeUnversioned(suite::Connection& db) {
    db.Execute("DELETE FROM accinformation WHERE csysid = 'ST' AND cid = ?", {std::string(db::kVersionRow)});
}

bool HasAside(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().rfind("before-upgrade", 0) == 0) return true;
    return false;
}

TEST(AccountUpgrade, ANewAccountIsOfThisVersionAndOpensUnchanged) {
    testsupport::TempAccount account;
    suite::Connection& db = account.Db();
    EXPECT_EQ(db::AccountVersion(db), db::kAccountVersion);
    const db::UpgradeReport report = db::UpgradeAccount(db);
    EXPECT_EQ(report.from, db::kAccountVersion);
    EXPECT_EQ(report.to, db::kAccountVersion);
    EXPECT_TRUE(report.steps.empty());
    EXPECT_TRUE(report.addedOptions.empty());
    EXPECT_TRUE(report.aside.empty());
    EXPECT_FALSE(HasAside(account.Folder()));
}

TEST(AccountUpgrade, AnAccountWithoutAVersionIsBroughtToThisOne) {
    testsupport::TempAccount account;
    suite::Connection& db = account.Db();
    MakeUnversioned(db);
    db.ExecuteScript("DROP VIEW qv_track");
    db.Execute("DELETE FROM accinformation WHERE csysid = 'ST' AND cid = ?", {std::string(db::option::kRefuseOverdue)});

    const db::UpgradeReport report = db::UpgradeAccount(db);
    EXPECT_EQ(report.from, 0);
    EXPECT_EQ(report.to, db::kAccountVersion);
    EXPECT_EQ(report.steps.size(), static_cast<size_t>(db::kAccountVersion));
    EXPECT_EQ(db::AccountVersion(db), db::kAccountVersion);
    EXPECT_FALSE(db.RelationColumns("qv_track").empty()) << "the module's views are made anew";
    EXPECT_EQ(OptionText(db, "ST", db::option::kRefuseOverdue), "0");
    ASSERT_EQ(report.addedOptions, std::vector<std::string>{"ST 7249"});

    if (OnServer(db)) {
        EXPECT_TRUE(report.aside.empty()) << "a server account upgrades in its transaction, nothing copied";
        return;
    }
    // The copy aside is the account as it was, whole and readable.
    ASSERT_FALSE(report.aside.empty());
    for (const char* file : {"account.db", "system.db", "workflow.db", "meta.db"})
        EXPECT_TRUE(fs::exists(fs::path(report.aside) / file)) << file;
    suite::Connection before;
    before.Open(suite::ConnectionText::ForFolder(report.aside, "001").ToString());
    EXPECT_EQ(db::AccountVersion(before), 0);
    EXPECT_TRUE(before.RelationColumns("qv_track").empty());
    EXPECT_EQ(OptionText(before, "ST", db::option::kRefuseOverdue), "<missing>");
}

// A server account of version 2 has its balance work tables indexed by user alone; a file account
// keeps its indexes by user and item (it is copied aside only for the later plan codes' index).
TEST(AccountUpgrade, AServerAccountOfVersionTwoHasItsWorkTablesIndexedByUserAlone) {
    testsupport::TempAccount account;
    suite::Connection& db = account.Db();
    const char* workTables = "('qv_current', 'qv_matter', 'qv_tempin', 'qv_tempout')";
    if (OnServer(db))
        db.ExecuteScript(
            "DROP INDEX IX_qv_current_cuser; DROP INDEX IX_qv_matter_cuser; DROP INDEX IX_qv_Tempin_cuser;"
            " DROP INDEX IX_qv_Tempout_cuser; CREATE INDEX IX_qv_matter_cuser_cinvcode ON qv_matter (cuser, cinvcode);");
    db::RecordAccountVersion(db, 2);

    const db::UpgradeReport report = db::UpgradeAccount(db);
    EXPECT_EQ(report.to, db::kAccountVersion);
    EXPECT_EQ(report.aside.empty(), OnServer(db));
    if (!OnServer(db)) {
        EXPECT_EQ(db.Scalar("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND lower(tbl_name) IN " +
                            std::string(workTables))->Text(),
                  "4");
        return;
    }
    EXPECT_EQ(db.Scalar("SELECT string_agg(indexname || ' ' || substr(indexdef, strpos(indexdef, '(')), ', '"
                        " ORDER BY indexname) FROM pg_indexes WHERE tablename IN " + std::string(workTables))->Text(),
              "ix_qv_current_cuser (cuser), ix_qv_matter_cuser (cuser), ix_qv_tempin_cuser (cuser),"
              " ix_qv_tempout_cuser (cuser)");
}

// A server account of version 3 keys its balance work tables by the user as written, their rows
// kept; a file account has nothing of it to change (it is copied aside only for the later plan
// codes' index).
TEST(AccountUpgrade, AServerAccountOfVersionThreeKeysItsWorkTablesByTheUserAsWritten) {
    testsupport::TempAccount account;
    suite::Connection& db = account.Db();
    if (OnServer(db))
        for (const char* table : {"qv_current", "qv_matter", "qv_Tempin", "qv_Tempout"})
            db.ExecuteScript(std::string("ALTER TABLE ") + table + " ALTER COLUMN cuser TYPE citext");
    db.Execute("INSERT INTO qv_matter (cuser, cinvcode) VALUES ('demo', 'A-1')");
    db::RecordAccountVersion(db, 3);

    const db::UpgradeReport report = db::UpgradeAccount(db);
    EXPECT_EQ(report.to, db::kAccountVersion);
    EXPECT_EQ(report.aside.empty(), OnServer(db));
    EXPECT_EQ(db.Scalar("SELECT count(*) FROM qv_matter WHERE cuser = 'demo' AND cinvcode = 'A-1'")->Int(), 1);
    if (!OnServer(db)) return;
    EXPECT_EQ(db.Scalar("SELECT string_agg(DISTINCT data_type, ', ') FROM information_schema.columns"
                        " WHERE column_name = 'cuser' AND table_name IN"
                        " ('qv_current', 'qv_matter', 'qv_tempin', 'qv_tempout')")->Text(),
              "character varying");
}

// A file account of version 5 gets the index of its requisition lines not closed, and the open
// supply's reads go through it: the lines there are, and a line saved after. A server account has
// nothing of it to change.
TEST(AccountUpgrade, AFileAccountOfVersionFiveIndexesItsOpenRequisitionLines) {
    testsupport::TempAccount account;
    suite::Connection& db = account.Db();
    const std::string indexes = "SELECT count(*) FROM sqlite_master WHERE name = 'IX_pu_appvouchs_open'";
    if (!OnServer(db)) {
        EXPECT_EQ(db.Scalar(indexes)->Int(), 1) << "a new account has it";
        db.ExecuteScript("DROP INDEX IX_pu_appvouchs_open");
    }
    db.Execute("INSERT INTO pu_appvouchs (ID, AutoID, cInvCode, fQuantity, iReceivedQTY, cbCloser) VALUES"
               " (7, 70, 'AL-6061-T6', 120, 20, NULL), (7, 71, '0401001', 35, NULL, '采购部 王芳'),"
               " (8, 80, '0401002', 12.5, 0, '')");
    db::RecordAccountVersion(db, 5);

    const db::UpgradeReport report = db::UpgradeAccount(db);
    EXPECT_EQ(report.to, db::kAccountVersion);
    EXPECT_EQ(report.steps.size(), static_cast<size_t>(db::kAccountVersion - 5));
    EXPECT_EQ(report.aside.empty(), OnServer(db));
    if (OnServer(db)) return;
    EXPECT_EQ(db.Scalar(indexes)->Int(), 1);
    db.Execute("INSERT INTO pu_appvouchs (ID, AutoID, cInvCode, fQuantity, cbCloser) VALUES (9, 90, 'x', 1, NULL)");
    const db::OpenLineReads reads = db::OpenLineReadsOf(db);
    std::string lines, plan;
    db.ReadRows(reads.all, {}, nullptr, [&](const suite::SqlRow& row) {
        lines += std::to_string(row.Int(0)) + ' ' + std::string(row.Text(1)) + ' ' + std::string(row.Text(2)) + '|';
    });
    EXPECT_EQ(lines, "7 AL-6061-T6 100|8 0401002 12.5|9 x 1|");
    db.ReadRows("EXPLAIN QUERY PLAN " + reads.all, {}, nullptr,
                [&](const suite::SqlRow& row) { plan += std::string(row.Text(row.Size() - 1)); });
    EXPECT_NE(plan.find("INDEX IX_pu_appvouchs_open"), std::string::npos) << plan;
}

// A file account of version 6 gets the indexes of its stock rows and of its balanced, open plan
// lines, and the balance's reads go through them, rows written before and after. A server account
// has nothing of it to change.
TEST(AccountUpgrade, AFileAccountOfVersionSixIndexesItsStockAndBalancedLines) {
    testsupport::TempAccount account;
    suite::Connection& db = account.Db();
    const std::string indexes = "SELECT count(*) FROM sqlite_master WHERE name IN"
                                " ('IX_CurrentStock_sums', 'IX_qv_MaterialAppVouchs_balanced')";
    if (!OnServer(db)) {
        EXPECT_EQ(db.Scalar(indexes)->Int(), 2) << "a new account has them";
        db.ExecuteScript("DROP INDEX IX_CurrentStock_sums; DROP INDEX IX_qv_MaterialAppVouchs_balanced");
    }
    db.Execute("INSERT INTO CurrentStock (AutoID, cWhCode, cInvCode, iQuantity, fStopQuantity, fInQuantity,"
               " fOutQuantity, bStopFlag, bGSPStop) VALUES (5, 'W-NORTH', 'AL-6061-T6', 120.5, 20, 4, 0.25, 0, 0),"
               " (6, 'W-NORTH', '0401001', 35, NULL, NULL, NULL, 1, 0)");
    db.Execute("INSERT INTO qv_MaterialAppVouchs (autoid, id, cinvcode, pfiquantity, foutquantity, iusecurrent, cpcode,"
               " cbcloser) VALUES (61, 6, 'AL-6061-T6', 40, 2.5, 3, 'bsuscess', NULL),"
               " (62, 6, '0401001', 8, 0, 0, '', NULL), (63, 6, '0401002', 5, 0, 1, 'QG2026-0001', '采购部 王芳')");
    db::RecordAccountVersion(db, 6);

    const db::UpgradeReport report = db::UpgradeAccount(db);
    EXPECT_EQ(report.to, db::kAccountVersion);
    EXPECT_EQ(report.steps.size(), static_cast<size_t>(db::kAccountVersion - 6));
    EXPECT_EQ(report.aside.empty(), OnServer(db));
    if (OnServer(db)) return;
    EXPECT_EQ(db.Scalar(indexes)->Int(), 2);
    db.Execute("INSERT INTO CurrentStock (AutoID, cWhCode, cInvCode, iQuantity, bStopFlag, bGSPStop)"
               " VALUES (4, 'W-SOUTH', 'AL-6061-T6', 7, 0, 1)");
    db.Execute("UPDATE qv_MaterialAppVouchs SET cpcode = 'QG2026-0002' WHERE autoid = 62");
    // Each read's rows as text, and whether its plan names the index.
    auto read = [&](const std::string& select, const std::string& index) {
        std::string rows, plan;
        db.ReadRows(select, {}, nullptr, [&](const suite::SqlRow& row) {
            for (int i = 0; i < row.Size(); ++i) rows += std::string(row.Text(i)) + (i + 1 < row.Size() ? " " : "|");
        });
        db.ReadRows("EXPLAIN QUERY PLAN " + select, {}, nullptr,
                    [&](const suite::SqlRow& row) { plan += std::string(row.Text(row.Size() - 1)); });
        EXPECT_NE(plan.find("INDEX " + index), std::string::npos) << plan;
        return rows;
    };
    EXPECT_EQ(read(db::StockRowsRead(db), "IX_CurrentStock_sums"),
              "0401001 W-NORTH 35 0|AL-6061-T6 W-NORTH 120.5 104.25|AL-6061-T6 W-SOUTH 7 0|");
    EXPECT_EQ(read(db::BalancedLinesRead(db), "IX_qv_MaterialAppVouchs_balanced"),
              "6 0401001 8 0 0|6 AL-6061-T6 40 2.5 3|");
}

// An account of version 7 keeps no plan line's share of its requisition line: it gets the table
// for them, and tracking shows its requisitions made before by the lines' approved quantities,
// in line order, the last line the rest.
TEST(AccountUpgrade, AnAccountOfVersionSevenGetsTheSharesOfRequisitionLines) {
    testsupport::TempAccount account;
    suite::Connection& db = account.Db();
    db.ExecuteScript("DROP VIEW qv_track; DROP TABLE qv_pushare");
    db.Execute("INSERT INTO qv_MaterialAppVouch (id, ccode, cdepcode) VALUES (6, '0000000006', '0101')");
    db.Execute("INSERT INTO qv_MaterialAppVouchs (autoid, id, cinvcode, iquantity, pfiquantity, cpcode, cpautoid) VALUES"
               " (61, 6, '6901234500017', 20, 20, '0000000004', 41), (62, 6, '6901234500017', 30, 30, '0000000004', 41)");
    db.Execute("INSERT INTO pu_appvouch (ID, cCode) VALUES (4, '0000000004')");
    db.Execute("INSERT INTO pu_appvouchs (ID, AutoID, cInvCode, fQuantity) VALUES (4, 41, '6901234500017', 35)");
    db::RecordAccountVersion(db, 7);

    const db::UpgradeReport report = db::UpgradeAccount(db);
    EXPECT_EQ(report.to, db::kAccountVersion);
    EXPECT_EQ(report.steps.size(), static_cast<size_t>(db::kAccountVersion - 7));
    EXPECT_EQ(report.aside.empty(), OnServer(db));
    EXPECT_FALSE(db.RelationColumns("qv_pushare").empty());
    std::string shown;
    db.ReadRows("SELECT autoid, ipuquantity FROM qv_track ORDER BY autoid", {}, nullptr, [&](const suite::SqlRow& row) {
        shown += std::string(row.Text(0)) + " " + std::string(row.Text(1)) + "|";
    });
    EXPECT_EQ(shown, "61 20|62 15|");
}

// An account of version 9 may hold two requisitions of one code: one typed in the purchasing
// window, one the balance generated. The first made keeps the code; the later is given the next free
// code of the counter, with its plan lines, contract lines and log rows, and the person is told
// both codes. What names a requisition by key is left as it is.
TEST(AccountUpgrade, AnAccountOfVersionNineRenumbersTheLaterOfTwoRequisitionsOfOneCode) {
    testsupport::TempAccount account;
    suite::Connection& db = account.Db();
    db.Execute("INSERT INTO VoucherHistory (CardNumber, cNumber) VALUES ('27', '2')");
    db.Execute("INSERT INTO pu_appvouch (ID, cCode) VALUES (1, '0000000001'), (2, '0000000002'), (3, '0000000002'),"
               " (4, '0000000003')");
    db.Execute("INSERT INTO pu_appvouchs (ID, AutoID, cInvCode, fQuantity) VALUES (1, 11, '0201004', 40),"
               " (2, 21, '0202001', 5), (3, 31, '0202001', 25), (4, 41, '0201004', 6)");
    db.Execute("INSERT INTO qv_MaterialAppVouch (id, ccode, cdepcode) VALUES (6, '0000000006', '0101')");
    db.Execute("INSERT INTO qv_MaterialAppVouchs (autoid, id, cinvcode, iquantity, pfiquantity, cpcode, cpautoid,"
               " iusecurrent) VALUES (61, 6, '0202001', 25, 25, '0000000002', 31, 4)");
    db.Execute("INSERT INTO qv_pushare (qvautoid, cpautoid, iquantity) VALUES (61, 31, 25)");
    db.Execute("INSERT INTO CM_Contract_Item_B (cappcode, iappids) VALUES ('0000000002', 21), ('0000000002', 31)");
    db.Execute("INSERT INTO qv_makepuVouch (cpcode, cpautoid, cquantity) VALUES ('0000000002', 31, '25')");
    db::RecordAccountVersion(db, 9);

    const db::UpgradeReport report = db::UpgradeAccount(db);
    EXPECT_EQ(report.to, db::kAccountVersion);
    auto rows = [&](const std::string& select) {
        std::string shown;
        db.ReadRows(select, {}, nullptr, [&](const suite::SqlRow& row) {
            for (int i = 0; i < row.Size(); ++i) shown += std::string(row.Text(i)) + (i + 1 < row.Size() ? " " : "|");
        });
        return shown;
    };
    EXPECT_EQ(rows("SELECT ID, cCode FROM pu_appvouch ORDER BY ID"),
              "1 0000000001|2 0000000002|3 0000000004|4 0000000003|");
    EXPECT_EQ(rows("SELECT autoid, cpcode, cpautoid, iusecurrent FROM qv_MaterialAppVouchs"), "61 0000000004 31 4|");
    EXPECT_EQ(rows("SELECT qvautoid, cpautoid, iquantity FROM qv_pushare"), "61 31 25|");
    EXPECT_EQ(rows("SELECT iappids, cappcode FROM CM_Contract_Item_B ORDER BY iappids"),
              "21 0000000002|31 0000000004|");
    EXPECT_EQ(rows("SELECT cpcode, cpautoid FROM qv_makepuVouch"), "0000000004 31|");
    EXPECT_EQ(rows("SELECT cNumber FROM VoucherHistory WHERE CardNumber = '27' AND cContent IS NULL"), "4|");
    const std::vector<std::string> notices = db::UpgradeNotices(report);
    EXPECT_NE(std::find(notices.begin(), notices.end(),
                        "请购单号 0000000002 有两张以上请购单同用: 后建的一张 (ID 3) 已改为 0000000004, 计划行、合同行随之改号"),
              notices.end());
}

TEST(AccountUpgrade, AnAccountUpgradedOnceIsNotUpgradedAgain) {
    testsupport::TempAccount account;
    suite::Connection& db = account.Db();
    MakeUnversioned(db);
    db::UpgradeAccount(db);
    const db::UpgradeReport again = db::UpgradeAccount(db);
    EXPECT_EQ(again.from, db::kAccountVersion);
    EXPECT_TRUE(again.steps.empty());
    EXPECT_TRUE(again.aside.empty());
}

TEST(AccountUpgrade, AnAccountNewerThanTheProgramIsRefusedUnchanged) {
    testsupport::TempAccount account;
    suite::Connection& db = account.Db();
    db::RecordAccountVersion(db, db::kAccountVersion + 1);
    db.Execute("DELETE FROM accinformation WHERE csysid = 'ST' AND cid = ?", {std::string(db::option::kSafeStock)});
    try {
        db::UpgradeAccount(db);
        FAIL() << "a newer account was opened";
    } catch (const suite::Error& e) {
        EXPECT_NE(std::string(e.Description()).find("比本程序的版本 " + std::to_string(db::kAccountVersion) + " 新"),
                  std::string::npos)
            << e.Description();
        EXPECT_NE(std::string(e.Description()).find("请用新版程序打开"), std::string::npos) << e.Description();
    }
    EXPECT_EQ(db::AccountVersion(db), db::kAccountVersion + 1);
    EXPECT_EQ(OptionText(db, "ST", db::option::kSafeStock), "<missing>") << "nothing is written to it";
    EXPECT_FALSE(HasAside(account.Folder()));
}

TEST(AccountUpgrade, AVersionThatIsNoWholeNumberIsRefused) {
    testsupport::TempAccount account;
    suite::Connection& db = account.Db();
    for (const char* text : {"x", "1.5", "-1", ""}) {
        db.Execute("UPDATE accinformation SET cvalue = ? WHERE csysid = 'ST' AND cid = ?",
                   {std::string(text), std::string(db::kVersionRow)});
        EXPECT_THROW(db::UpgradeAccount(db), suite::Error) << text;
    }
}

// A step that fails leaves the account as it was: the upgrade is one transaction.
TEST(AccountUpgrade, AFailedUpgradeLeavesTheAccountAsItWas) {
    testsupport::TempAccount account;
    suite::Connection& db = account.Db();
    MakeUnversioned(db);
    db.Execute("DELETE FROM accinformation WHERE csysid = 'ST' AND cid = ?", {std::string(db::option::kSafeStock)});
    // A table under a view's name: the views cannot be made anew.
    db.ExecuteScript("DROP VIEW qv_track");
    db.ExecuteScript("CREATE TABLE qv_track (id INTEGER)");
    EXPECT_THROW(db::UpgradeAccount(db), suite::Error);
    EXPECT_FALSE(db.InTransaction());
    EXPECT_EQ(db::AccountVersion(db), 0);
    EXPECT_EQ(OptionText(db, "ST", db::option::kSafeStock), "<missing>");
}

TEST(OptionRegistry, ANewAccountHasEveryRegisteredOptionWithItsValue) {
    testsupport::TempAccount account;
    suite::Connection& db = account.Db();
    for (const db::OptionSpec& option : db::OptionRegistry())
        EXPECT_EQ(OptionText(db, option.sysId, option.id), option.value) << option.sysId << " " << option.id;
    EXPECT_TRUE(db::AddMissingOptionRows(db).empty());
}

TEST(OptionRegistry, MissingRowsAreAddedAndStoredValuesKept) {
    testsupport::TempAccount account;
    suite::Connection& db = account.Db();
    db.Execute("DELETE FROM accinformation WHERE csysid = 'AA' AND cid = 'iFloatRateRule'");
    db.Execute("DELETE FROM accinformation WHERE csysid = 'ST' AND cid = '7249'");
    db.Execute("UPDATE accinformation SET cvalue = '50' WHERE csysid = 'ST' AND cid = '7217'");
    EXPECT_EQ(db::AddMissingOptionRows(db), (std::vector<std::string>{"ST 7249", "AA iFloatRateRule"}));
    EXPECT_EQ(OptionText(db, "ST", "7249"), "0");
    EXPECT_EQ(OptionText(db, "ST", "7217"), "50");
    auto name = db.Scalar("SELECT cName FROM accinformation WHERE csysid = 'AA' AND cid = 'iFloatRateRule'");
    ASSERT_TRUE(name);
    EXPECT_EQ(name->Text(), "iFloatRateRule") << "a named row carries its name";
}

// A write lands where the read finds it, on a row the account has and on one it lacks (added with
// its caption and, for a named option, its name); an option the registry does not know is refused.
TEST(OptionRegistry, AWrittenOptionIsReadBackAsWritten) {
    testsupport::TempAccount account;
    suite::Connection& db = account.Db();
    db::WriteOptionText(db, db::sys::kAccount, db::option::kQuantityDecimals, "3");
    db.Execute("DELETE FROM accinformation WHERE csysid = 'AA' AND cid = 'iFloatRateRule'");
    db::WriteOptionText(db, db::sys::kAccount, db::option::kFloatRateRule, "1");
    db.Execute("DELETE FROM accinformation WHERE csysid = 'ST' AND cid = '7217'");
    db::WriteOptionText(db, db::sys::kStock, db::option::kLinesPerRequisition, "150");
    EXPECT_EQ(db::ReadOptionText(db, "AA", "19"), "3");
    EXPECT_EQ(db::ReadOptionText(db, "AA", "iFloatRateRule"), "1");
    EXPECT_EQ(db::ReadOptionText(db, "ST", "7217"), "150");
    auto name = db.Scalar("SELECT cName FROM accinformation WHERE csysid = 'AA' AND cid = 'iFloatRateRule'");
    ASSERT_TRUE(name);
    EXPECT_EQ(name->Text(), "iFloatRateRule");
    auto rows = db.Scalar("SELECT count(*) FROM accinformation WHERE csysid = 'ST' AND cid = '7217'");
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->Text(), "1");
    EXPECT_THROW(db::WriteOptionText(db, "ST", "7299", "1"), suite::Error);
}

// The dialog writes its 21 options in its own order, each from a control.
TEST(OptionRegistry, TheDialogWritesItsOptionsInItsOrder) {
    std::string ids;
    for (const db::OptionSpec* option : db::DialogOptions()) {
        ids += std::string(ids.empty() ? "" : " ") + option->id;
        EXPECT_NE(option->control, nullptr) << option->id;
    }
    EXPECT_EQ(
        ids,
        "7201 7205 7207 7211 7217 7219 7218 7233 7234 7236 7235 7237 7238 7240 7241 7244 7245 7246 7247 7248 7249");
}

}  // namespace
