#include "suite/login_local.h"

#include <gtest/gtest.h>

#include <memory>

#include "suite_account.h"

namespace {

using suite::CallLog;
using suite::LocalLogin;
using suitetest::SuiteAccount;

constexpr int kClaim = -1;
constexpr int kRelease = 0;
const std::string kPlanRight = "ST093300";

struct LoginTaskTest : ::testing::Test {
    SuiteAccount account;
    CallLog log;

    long long Rows(const std::string& right) {
        return account.Count("SELECT count(*) FROM hxsystem.ky_Task_Common WHERE cauth_id = ?", {right});
    }
};

TEST_F(LoginTaskTest, TwoStationsExcludeEachOtherOnOneRight) {
    LocalLogin a(account.Station("WS-A"), log);
    LocalLogin b(account.Station("WS-B", "u2"), log);

    EXPECT_TRUE(a.TaskExec(kPlanRight, kClaim));
    EXPECT_TRUE(a.TaskExec(kPlanRight, kClaim));  // a second window of the same session
    EXPECT_EQ(Rows(kPlanRight), 1);

    EXPECT_FALSE(b.TaskExec(kPlanRight, kClaim));
    EXPECT_EQ(b.ShareString(), "WS-A");

    // The dispatcher releases after a refused claim: that must not free the holder's right.
    b.TaskExec(kPlanRight, kRelease);
    EXPECT_EQ(Rows(kPlanRight), 1);
    EXPECT_FALSE(b.TaskExec(kPlanRight, kClaim));

    // Claims are not counted: one release frees the right though it was claimed twice.
    a.TaskExec(kPlanRight, kRelease);
    EXPECT_EQ(Rows(kPlanRight), 0);
    EXPECT_TRUE(b.TaskExec(kPlanRight, kClaim));
    EXPECT_FALSE(a.TaskExec(kPlanRight, kClaim));
    EXPECT_EQ(a.ShareString(), "WS-B");
}

TEST_F(LoginTaskTest, ClaimRowsCarryAccountYearStationAndUser) {
    LocalLogin a(account.Station("WS-A", "u1"), log);
    ASSERT_TRUE(a.TaskExec("ST093501", kClaim));
    ASSERT_TRUE(a.TaskExec("ST093501", 3, "2025"));  // another year is another claim
    auto rs = account.Db().Query(
        "SELECT cacc_id, iyear, cstation, cuser FROM hxsystem.ky_Task_Common WHERE cauth_id LIKE 'ST0935%' "
        "ORDER BY iyear");
    ASSERT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(rs.Text("cacc_id"), "001");
    EXPECT_EQ(rs.Text("iyear"), "2024");
    EXPECT_EQ(rs.Text("cstation"), "WS-A");
    EXPECT_EQ(rs.Text("cuser"), "u1");
    rs.MoveNext();
    EXPECT_EQ(rs.Text("iyear"), "2025");
}

TEST_F(LoginTaskTest, SessionEndRemovesOnlyItsOwnClaims) {
    auto a = std::make_unique<LocalLogin>(account.Station("WS-A"), log);
    LocalLogin b(account.Station("WS-B"), log);
    ASSERT_TRUE(a->TaskExec("R1", kClaim));
    ASSERT_TRUE(a->TaskExec("R2", kClaim));
    ASSERT_TRUE(b.TaskExec("R3", kClaim));

    a.reset();  // the host ends
    EXPECT_EQ(Rows("R1") + Rows("R2"), 0);
    EXPECT_EQ(Rows("R3"), 1);
    EXPECT_TRUE(b.TaskExec("R1", kClaim));
}

TEST_F(LoginTaskTest, EndedSessionClaimsNothing) {
    LocalLogin a(account.Station("WS-A"), log);
    a.End();
    EXPECT_THROW(a.TaskExec("R1", kClaim), suite::Error);
    EXPECT_EQ(Rows("R1"), 0);
}

TEST_F(LoginTaskTest, StartClearsWhatACrashedRunOfTheSameStationLeft) {
    // Rows as a run that died without ending would leave them, for this station and another.
    for (auto [station, session] : {std::pair{"WS-A", "dead-session"}, std::pair{"WS-B", "live-session"}})
        account.Db().Execute(
            "INSERT INTO hxsystem.ky_Task_Common (cacc_id, iyear, cauth_id, cstation, csession) "
            "VALUES ('001', 2024, ?, ?, ?)",
            {std::string("R-") + station, station, session});

    LocalLogin a(account.Station("WS-A"), log);
    EXPECT_EQ(Rows("R-WS-A"), 0);
    EXPECT_EQ(Rows("R-WS-B"), 1);  // another station's claim is not ours to clear
    EXPECT_TRUE(a.TaskExec("R-WS-A", kClaim));
    EXPECT_FALSE(a.TaskExec("R-WS-B", kClaim));
    EXPECT_EQ(a.ShareString(), "WS-B");
}

TEST_F(LoginTaskTest, ClaimIsCommittedOutsideTheCallersTransaction) {
    LocalLogin a(account.Station("WS-A"), log);
    suite::Connection& shared = account.Db();
    shared.BeginTrans();
    ASSERT_TRUE(a.TaskExec(kPlanRight, kClaim));
    shared.RollbackTrans();  // the caller's work fails; the claim stays

    auto other = suite::OpenConnection(account.ConnectionText());
    EXPECT_EQ(other->Scalar("SELECT count(*) FROM hxsystem.ky_Task_Common WHERE cauth_id = ?", {kPlanRight})->Int(), 1);
}

TEST(LocalLoginTest, PropertiesComeFromTheSessionAndTheLogKeepsNoConnectionText) {
    SuiteAccount account;
    CallLog log;
    suite::SessionConfig session = account.Station("WS-A", "u7");
    session.installFolder = "C:\\suite\\";
    LocalLogin login(session, log);

    EXPECT_EQ(login.HxDbName(), account.ConnectionText());
    EXPECT_EQ(login.cUserId(), "u7");
    EXPECT_EQ(login.cUserName(), "用户u7");
    EXPECT_EQ(login.curdate(), "2024-03-15");
    EXPECT_EQ(login.cAcc_Id(), "001");
    EXPECT_EQ(login.cIYear(), "2024");
    EXPECT_EQ(login.cAccName(), "演示账套");
    EXPECT_EQ(login.cSub_Id(), "WT");
    EXPECT_EQ(login.LanguageRegion(), "zh-cn");
    EXPECT_EQ(login.GetIstallPath(), "C:/suite/");

    login.SetAuthString("department=true");
    EXPECT_EQ(login.AuthString(), "department=true");
    EXPECT_TRUE(login.SubSystemLogin("ST"));
    EXPECT_EQ(login.cSub_Id(), "ST");

    // Tokens resolve through the login contexts; an unknown token changes nothing.
    login.SetTokenResolver([](const std::string& token) -> std::optional<suite::TokenLogin> {
        if (token != "tk1") return std::nullopt;
        return suite::TokenLogin{"u9", "审批人", "2024-04-01"};
    });
    EXPECT_FALSE(login.ConstructFromToken("nope"));
    EXPECT_EQ(login.cUserName(), "用户u7");
    EXPECT_TRUE(login.ConstructFromToken("tk1"));
    EXPECT_EQ(login.cUserName(), "审批人");
    EXPECT_EQ(login.curdate(), "2024-04-01");

    login.TaskExec(kPlanRight, kClaim);
    login.End();
    ASSERT_FALSE(log.Entries().empty());
    const std::string folder = account.Folder().string();
    for (const auto& e : log.Entries()) {
        EXPECT_EQ(e.ToString().find(folder), std::string::npos) << e.ToString();
    }
}

TEST(LocalLoginTest, UnsetInstallFolderReadsAsEmpty) {
    CallLog log;
    suite::SessionConfig session;
    LocalLogin login(session, log);  // no database: properties only
    EXPECT_EQ(login.GetIstallPath(), "");
}

}  // namespace
