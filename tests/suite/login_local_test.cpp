#include "suite/services/login_local.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>

#include "suite/services/function_rights.h"
#include "suite/services/right_refusal.h"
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

// A right held by another station is refused naming the function and who holds it; a right the
// user lacks is refused for that, with nobody named.
TEST_F(LoginTaskTest, ARefusalNamesTheHolderOrTheMissingRight) {
    LocalLogin a(account.Station("WS-A", "u1"), log);
    LocalLogin b(account.Station("WS-B", "u2"), log);
    ASSERT_TRUE(a.TaskExec(kPlanRight, kClaim));
    ASSERT_FALSE(b.TaskExec(kPlanRight, kClaim));
    // A station of this process is named alone, one elsewhere with its host and process.
    EXPECT_EQ(suite::RightRefusedText(b, "Tavrel单列表"), "[Tavrel单列表]正由站点 WS-A 的用户 u1 (用户u1) 使用, 请待其关闭后再试");
    account.Db().Execute("UPDATE hxsystem.ky_Task_Common SET chost = 'elsewhere'");
    ASSERT_FALSE(b.TaskExec(kPlanRight, kClaim));
    EXPECT_EQ(suite::RightRefusedText(b, "Tavrel单列表"), "[Tavrel单列表]正由站点 WS-A (主机 elsewhere, 进程 " +
                                                              std::to_string(getpid()) + ") 的用户 u1 (用户u1) 使用, 请待其关闭后再试");

    LocalLogin c(account.Station("WS-C", "u3"), log);
    suite::RegisterUser(account.Db(), "u3", "用户u3", false);  // no longer an administrator
    EXPECT_FALSE(c.TaskExec("ST093500", kClaim));
    EXPECT_EQ(suite::RightRefusedText(c, "需求汇总平衡"), "操作员无此功能权限!");
    // A refusal for want of the right after one for a holder names nobody.
    EXPECT_FALSE(b.TaskExec(kPlanRight, kClaim));
    account.Db().Execute("UPDATE hxsystem.ky_Task_Common SET cuser = 'nobody'");
    EXPECT_FALSE(b.TaskExec(kPlanRight, kClaim));
    EXPECT_NE(suite::RightRefusedText(b, "x").find("的用户 nobody 使用"), std::string::npos);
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

// Rows as sessions of other processes left them: only those of sessions that are gone go, at
// the next start and before a claim is refused.
TEST_F(LoginTaskTest, OnlyClaimsOfSessionsThatAreGoneAreCleared) {
    char name[256] = {};
    gethostname(name, sizeof name - 1);
    const std::string host = name;
    struct Row {
        const char* right;
        std::string host;
        long long pid;
        const char* lease;  // relative to now
        bool cleared;
    };
    const Row rows[] = {
        {"R-dead", host, 999999999, "+1 hour", true},                        // its process ended
        {"R-live", host, static_cast<long long>(getppid()), "+1 hour", false},  // a running process
        {"R-reused", host, static_cast<long long>(getpid()), "+1 hour", true},  // our id, no session of ours
        {"R-away", "another-host", 1, "+1 hour", false},                     // leased elsewhere
        {"R-lapsed", "another-host", 1, "-1 minute", true},                  // its lease ran out
    };
    for (const Row& r : rows)
        account.Db().Execute(
            "INSERT INTO hxsystem.ky_Task_Common (cacc_id, iyear, cauth_id, cstation, csession, chost, ipid, dlease) "
            "VALUES ('001', 2024, ?, 'WS-B', ?, ?, ?, datetime('now', ?))",
            {std::string(r.right), std::string("s-") + r.right, r.host, r.pid, std::string(r.lease)});

    LocalLogin a(account.Station("WS-A"), log);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.right);
        EXPECT_EQ(Rows(r.right), r.cleared ? 0 : 1);
        EXPECT_EQ(a.TaskExec(r.right, kClaim), r.cleared);
        if (!r.cleared) {
            EXPECT_EQ(a.ShareString(), "WS-B");
        }
    }

    // A holder that dies while this session runs is cleared when its right is asked for.
    account.Db().Execute("UPDATE hxsystem.ky_Task_Common SET ipid = 999999999 WHERE cauth_id = 'R-live'");
    EXPECT_TRUE(a.TaskExec("R-live", kClaim));
}

// A second session of the same station name in the same process is a live session.
TEST_F(LoginTaskTest, ALiveSessionsClaimsSurviveAnotherStartOfTheSameStation) {
    LocalLogin a(account.Station("1"), log);
    ASSERT_TRUE(a.TaskExec(kPlanRight, kClaim));
    LocalLogin b(account.Station("1"), log);
    EXPECT_EQ(Rows(kPlanRight), 1);
    EXPECT_FALSE(b.TaskExec(kPlanRight, kClaim));
}

TEST_F(LoginTaskTest, AFunctionIsClaimedOnlyByAUserWhoMayRunIt) {
    suite::Connection& db = account.Db();
    const suite::SessionConfig admin = account.Station("WS-A", "admin");
    suite::SessionConfig clerk = account.Station("WS-B", "clerk");
    suite::RegisterUser(db, "clerk", "李娜", false);
    suite::GrantFunction(db, "clerk", "ST093300");
    suite::AssignRole(db, "clerk", "PLANNER");
    suite::GrantFunction(db, "PLANNER", "ST093302");
    suite::SessionConfig stranger = clerk;
    stranger.userId = "nobody";
    struct Case {
        const suite::SessionConfig* session;
        const char* right;
        bool granted;
    };
    const Case cases[] = {
        {&admin, "ST093305", true},     {&clerk, "ST093300", true},  // granted to her
        {&clerk, "ST093302", true},                                   // through her role
        {&clerk, "ST093305", false},    {&stranger, "ST093300", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.session->userId + " " + c.right);
        LocalLogin login(*c.session, log);
        EXPECT_EQ(login.TaskExec(c.right, kClaim), c.granted);
        EXPECT_EQ(Rows(c.right), c.granted ? 1 : 0);
        EXPECT_EQ(login.ShareString(), "");
    }
    // Rights that cannot be read grant nothing, not even to the administrator.
    db.Execute("DROP TABLE hxsystem.ky_function_right");
    LocalLogin login(admin, log);
    EXPECT_FALSE(login.TaskExec("ST093300", kClaim));
}

TEST_F(LoginTaskTest, OnlyARegisteredUserMayLogIn) {
    suite::SessionConfig session = account.Station("WS-A", "demo");
    std::string why;
    EXPECT_TRUE(LocalLogin(session, log).UserKnown(why));
    session.userId = "nobody";
    EXPECT_FALSE(LocalLogin(session, log).UserKnown(why));
    EXPECT_EQ(why, "用户不存在: nobody");
    // Typed in other letters, the user is the one registered, his id as the suite keeps it.
    const std::optional<suite::RegisteredUser> typed = suite::FindRegisteredUser(account.Db(), "DEMO");
    ASSERT_TRUE(typed);
    EXPECT_EQ(typed->id, "demo");
    EXPECT_FALSE(suite::FindRegisteredUser(account.Db(), "nobody"));
    // An account made before users were kept: told so, and what to do.
    account.Db().Execute("DROP TABLE hxsystem.ky_user");
    session.userId = "demo";
    EXPECT_FALSE(LocalLogin(session, log).UserKnown(why));
    EXPECT_EQ(why, "用户权限读取失败: 账套建立于用户与功能权限之前, 系统库中没有用户表。请用 plenmor init 新建账套, 再以 demo 登录");
    // A system database that does not answer at all: the cause as it came.
    suite::Connection db;
    db.Open(session.connectionText);
    db.Execute("DROP TABLE hxsystem.ky_Task_Common");
    EXPECT_FALSE(suite::UserKnown(db, "demo", why));
    EXPECT_EQ(why.rfind("用户权限读取失败: ", 0), 0u) << why;
    EXPECT_EQ(why.find("plenmor init"), std::string::npos) << why;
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
