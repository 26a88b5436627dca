// The upgrade to the version that stores a file account's number texts as numbers, and the
// notices of upgrades kept in the account until a station has shown them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/account_upgrade.h"
#include "db/upgrade_notices.h"
#include "suite/db/database.h"
#include "support/temp_account.h"

namespace {

bool OnServer(const suite::Connection& db) { return db.GetDialect() == suite::Dialect::Server; }

std::string Stored(suite::Connection& db, const std::string& sql) {
    std::string shown;
    db.ReadRows(sql, {}, nullptr, [&](const suite::SqlRow& row) {
        for (int i = 0; i < row.Size(); ++i) shown += std::string(row.Text(i)) + (i + 1 < row.Size() ? " " : "|");
    });
    return shown;
}

std::vector<std::string> Opening(suite::Connection& db) {
    std::vector<std::string> shown;
    db::ShowUpgradeNotices(db, db::UpgradeAccount(db), [&](const std::string& notice) { shown.push_back(notice); });
    return shown;
}

bool Contains(const std::vector<std::string>& lines, const std::string& part) {
    for (const std::string& line : lines)
        if (line.find(part) != std::string::npos) return true;
    return false;
}

// Texts an earlier program wrote into a plan line, a stock line and a quota line: what the rule of
// typed numbers reads is stored as that number, each row named with its text and its number; what
// it does not read is left as it stands and named; a blank is nothing typed, stored as NULL.
TEST(UpgradeTexts, GroupedFiguresBecomeNumbersNamingTheirRowsAndTheRestAreLeftNamed) {
    testsupport::TempAccount account;
    suite::Connection& db = account.Db();
    if (OnServer(db)) GTEST_SKIP() << "a server's number column holds no text";
    db.Execute("INSERT INTO qv_MaterialAppVouch (id, ccode, cdepcode) VALUES (5, '0000000005', '0101')");
    db.Execute("INSERT INTO qv_MaterialAppVouchs (autoid, id, cinvcode, iquantity, pfiquantity, pcost, pprice, tcost)"
               " VALUES (51, 5, '0101000000103', '1,250.50', '1,000', '12.35', '1x', ''),"
               " (52, 5, '0101000000104', '-280,000', '1,25,0', NULL, 'abc', '12,345,678,901,234,567,890')");
    db.Execute("INSERT INTO rdrecords (autoid, id, cinvcode, iquantity) VALUES (71, 7, '0101000000103', '1,250.50')");
    db.Execute("INSERT INTO QV_Information (id, ccode) VALUES (3, 'Q3')");
    db.Execute("INSERT INTO QV_Informations (autoid, id, cdepcode, cfxcode, imoney) VALUES (31, 3, '0101', '03', '18,650.00')");
    db::RecordAccountVersion(db, 10);

    const std::vector<std::string> told = Opening(db);

    EXPECT_EQ(db::AccountVersion(db), db::kAccountVersion);
    // Numbers as numbers, the rest as they stood: the engine's storage classes tell.
    const suite::FileEngineStatements storageClasses(db);
    EXPECT_EQ(Stored(db, "SELECT autoid, typeof(iquantity), iquantity, typeof(pfiquantity), pfiquantity, pcost, pprice,"
                         " coalesce(tcost, 'null') FROM qv_MaterialAppVouchs ORDER BY autoid"),
              "51 real 1250.5 integer 1000 12.35 1x null|52 integer -280000 text 1,25,0  abc 12,345,678,901,234,567,890|");
    EXPECT_EQ(Stored(db, "SELECT typeof(iquantity), iquantity FROM rdrecords"), "real 1250.5|");
    EXPECT_EQ(Stored(db, "SELECT typeof(imoney), imoney FROM QV_Informations"), "integer 18650|");
    // Told once: the next opening has nothing to say.
    EXPECT_TRUE(Opening(db).empty());
    for (const char* named : {
             "以文字存放的数字已改为数字 (qv_MaterialAppVouchs.iquantity, 2 行): autoid 51: [1,250.50] → 1250.5; "
             "autoid 52: [-280,000] → -280000",
             "以文字存放的数字已改为数字 (qv_MaterialAppVouchs.pfiquantity, 1 行): autoid 51: [1,000] → 1000",
             "以文字存放的数字已改为数字 (rdrecords.iquantity, 1 行): autoid 71: [1,250.50] → 1250.5",
             "以文字存放的数字已改为数字 (QV_Informations.imoney, 1 行): autoid 31: [18,650.00] → 18650",
             "数字栏中不是数字的文字未改动, 请核对改正 (qv_MaterialAppVouchs.pprice, 2 行): autoid 51: [1x] 不是数字; "
             "autoid 52: [abc] 不是数字",
             "数字栏中不是数字的文字未改动, 请核对改正 (qv_MaterialAppVouchs.pfiquantity, 1 行): autoid 52: [1,25,0] 不是数字",
             "(qv_MaterialAppVouchs.tcost, 1 行): autoid 52: [12,345,678,901,234,567,890] ",
         })
        EXPECT_TRUE(Contains(told, named)) << named;
    EXPECT_FALSE(Contains(told, "pcost")) << "a plain number the engine kept as a number is no text";
    EXPECT_TRUE(Contains(told, "数字栏中的空白文字已改为空值 (qv_MaterialAppVouchs.tcost, 1 行): autoid 51"));
}

// Version 10 renumbers requisitions that share a code and must say so. The opening that upgraded
// may stop after the commit and before it told anyone (the station killed): the notice is kept in
// the account with the change, and the next opening shows it, once.
TEST(UpgradeTexts, ANoticeOfAnOpeningStoppedAfterTheCommitIsShownByTheNextOpeningOnce) {
    testsupport::TempAccount account;
    suite::Connection& db = account.Db();
    db.Execute("INSERT INTO VoucherHistory (CardNumber, cNumber) VALUES ('27', '2')");
    db.Execute("INSERT INTO pu_appvouch (ID, cCode) VALUES (1, '0000000001'), (2, '0000000002'), (3, '0000000002')");
    db.Execute("INSERT INTO pu_appvouchs (ID, AutoID, cInvCode, fQuantity) VALUES (1, 11, '0201004', 40),"
               " (2, 21, '0202001', 5), (3, 31, '0202001', 25)");
    db::RecordAccountVersion(db, 9);

    // The opening that upgrades, stopped before it shows anything.
    const db::UpgradeReport upgraded = db::UpgradeAccount(db);
    ASSERT_EQ(upgraded.to, db::kAccountVersion);
    EXPECT_EQ(Stored(db, "SELECT ID, cCode FROM pu_appvouch ORDER BY ID"), "1 0000000001|2 0000000002|3 0000000003|");

    const std::vector<std::string> next = Opening(db);
    EXPECT_FALSE(Contains(next, "账套已升级")) << "the next opening upgrades nothing";
    ASSERT_EQ(next.size(), 1u);
    EXPECT_NE(next[0].find("请购单号 0000000002"), std::string::npos) << next[0];
    EXPECT_NE(next[0].find("0000000003"), std::string::npos) << next[0];
    EXPECT_TRUE(Opening(db).empty());
}

// The opening that upgrades and shows tells the notice with the upgrade, and marks it shown only
// once shown: a showing cut off half-way leaves the rest to the next opening.
TEST(UpgradeTexts, AnOpeningShowsTheUpgradeAndItsNoticesAndMarksOnlyWhatItShowed) {
    testsupport::TempAccount account;
    suite::Connection& db = account.Db();
    db::KeepUpgradeNotices(db, db::kAccountVersion, {"第一条", "第二条"});
    std::vector<std::string> shown;
    EXPECT_THROW(db::ShowKeptUpgradeNotices(db,
                                            [&](const std::string& notice) {
                                                if (notice == "第二条") throw std::runtime_error("station gone");
                                                shown.push_back(notice);
                                            }),
                 std::runtime_error);
    EXPECT_EQ(shown, std::vector<std::string>{"第一条"});
    EXPECT_EQ(Opening(db), std::vector<std::string>{"第二条"});
}

}  // namespace
