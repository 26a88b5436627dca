/*
 * Checks how a stored plan reaches the voucher control, and when it must not. The fixture's tests
 * start from two stored plans in departments 01 and 02, bring them in through SetVoucherData,
 * LoadVoucherById or ReloadVoucher, and compare the control's code and line count. Option 7241,
 * the user's restriction and the department grants together decide what may be shown. The portal
 * recorder and the scripted notices tell a silent refusal from an announced one. The last test
 * stands apart from the fixture and covers the parsing of a quoted code list.
 */
#include <functional>

#include "plan_store/plan_store_fixture.h"
#include "plan_store/portal_recorder.h"
#include "plan/store/department_rights.h"
#include "suite/services/data_rights.h"
#include "entry/text.h"

namespace plantest {
namespace {

struct FailingRights : suite::DataRights {
    bool InitDataRights(const std::string&, const std::string&, int, int, std::string& err) override {
        err = "权限服务不可用";
        return false;
    }
    // 01 is the department of plan 1, so a load that ignored the failed InitDataRights and went on
    // to the codes would show that plan.
    std::string GetRightCodes(const std::string&, const std::string&, const std::string&) override { return "'01'"; }
};

struct LoadTest : PlanStoreTest {
    void SetUp() override {
        StorePlan(1, "0001", "01", {{1, {"I1", "10"}}, {2, {"I2", "20"}}});
        StorePlan(2, "0002", "02", {{3, {"I3", "30"}}});
        Db().Execute("update qv_MaterialAppVouch set bappend = 1 where id = 2");
        state().session.business = portal;
    }
    // The parts work together: with the option off, or the user unrestricted, the grants limit
    // nothing. With 01 and 03 granted, plan 1 passes and plan 2 in department 02 does not.
    void RestrictTo(const std::vector<std::string>& departments) {
        SetOption("7241", "1");
        suite::SetUserRestricted(Db(), login->userId, login->userName, true);
        for (const auto& dep : departments) suite::GrantDataRight(Db(), login->userId, "Department", "W", dep);
    }
    // Joins code and line count so that one comparison covers header and body: plan 1 gives
    // "0001/2", an empty control "/0".
    std::string Shown() { return Ctl().headerText("ccode") + "/" + std::to_string(Ctl().BodyRowCount()); }

    std::shared_ptr<PortalRecorder> portal = std::make_shared<PortalRecorder>();
};

TEST_F(LoadTest, ThePlanOfTheCommandLineOrAnEmptyPlan) {
    V().SetVoucherData(entry::VoucherOpening::OfId("1"));
    EXPECT_EQ(Shown(), "0001/2");
    EXPECT_EQ(Ctl().headerText("bappend"), "否");
    EXPECT_EQ(Ctl().bodyText(1, "cinvcode"), "I1");

    V().SetVoucherData(entry::VoucherOpening::OfId("2"));
    EXPECT_EQ(Shown(), "0002/1");
    EXPECT_EQ(Ctl().headerText("bappend"), "是");

    V().SetVoucherData({"2", ""});  // an id without the opening by id shows none
    EXPECT_EQ(Shown(), "/0");
    EXPECT_EQ(Ctl().headerText("cdepname"), "");  // the columns are there without a row
    EXPECT_TRUE(portal->subject.messages.empty());
}

TEST_F(LoadTest, LinesKeepTheOrderTheyWereAddedInAfterOneIsEdited) {
    Db().Execute("update qv_MaterialAppVouchs set cinvcode = 'I9' where autoid = 1");
    V().SetVoucherData(entry::VoucherOpening::OfId("1"));
    EXPECT_EQ(Ctl().bodyText(1, "cinvcode") + "," + Ctl().bodyText(2, "cinvcode"), "I9,I2");
}

TEST_F(LoadTest, AnIdThatIsNoWholeNumberShowsNoPlan) {
    // The first entry would match plan 1 if it were pasted into SQL as it stands. "0" is a whole
    // number, but no stored plan has that id.
    for (const char* id : {"1 or 1=1", "1'", "abc", "", "1.5", "0"}) {
        SCOPED_TRACE(id);
        ui().ExpectNotice(plan::kPlanNotFoundOrNotPermitted, "提示");
        V().SetVoucherData(entry::VoucherOpening::OfId(id));
        EXPECT_EQ(Shown(), "/0");
        // No second notice is scripted here: the load by id leaves the control empty without a
        // message, unlike the opening above.
        V().LoadVoucherById(id);
        EXPECT_EQ(Shown(), "/0");
    }
    EXPECT_TRUE(portal->subject.messages.empty());
}

TEST_F(LoadTest, LoadingByIdKeepsToTheUsersDepartmentsAndAsksForTheAuditHistory) {
    RestrictTo({"01", "03"});
    V().LoadVoucherById("2");
    EXPECT_EQ(Shown(), "/0");
    EXPECT_TRUE(portal->subject.messages.empty());

    V().LoadVoucherById(" 1 ");
    EXPECT_EQ(Shown(), "0001/2");
    // One placeholder for each granted department, two here; the codes themselves do not stand in
    // the condition.
    EXPECT_EQ(V().m_strRightWhere, " and cdepcode in (?,?)");
    ASSERT_EQ(portal->subject.messages.size(), 1u);
    EXPECT_EQ(portal->subject.messages[0].first, "frmvouch_key");
    EXPECT_NE(portal->subject.messages[0].second.find("<Message type='DocQueryAuditHistory'>"), std::string::npos);
    EXPECT_EQ(Value("select count(*) from qv_MaterialAppVouch where chandler is not null"), "0");
}

TEST_F(LoadTest, EveryLoadOfAStoredPlanKeepsToTheUsersDepartmentsAndSaysWhyNothingIsShown) {
    RestrictTo({"01", "03"});
    // The command line (and everything that opens a plan through it), and a reload of a plan
    // shown before the rights were restricted.
    const std::pair<const char*, std::function<void(long long)>> loads[] = {
        {"command line",
         [&](long long id) {
             V().SetVoucherData(entry::VoucherOpening::OfId(std::to_string(id)));
         }},
        {"reload",
         [&](long long id) {
             // Plan 1 is shown first because it is permitted; putting another id into the header
             // then makes the reload ask for that plan. For id 2 this must empty the control
             // rather than leave "0001/2" standing.
             V().LoadVoucherById("1");
             Ctl().SetHeaderText("id", std::to_string(id));
             V().ReloadVoucher();
         }},
    };
    for (const auto& [name, load] : loads) {
        SCOPED_TRACE(name);
        load(1);
        EXPECT_EQ(Shown(), "0001/2");
        ui().ExpectNotice(plan::kPlanNotFoundOrNotPermitted, "提示");
        load(2);
        EXPECT_EQ(Shown(), "/0");
    }
    // A plan deleted meanwhile goes without a word on a reload.
    V().LoadVoucherById("1");
    Db().Execute("delete from qv_MaterialAppVouch where id = 1");
    V().ReloadVoucher();
    EXPECT_EQ(Shown(), "/0");
}

TEST_F(LoadTest, DepartmentRightsAreLiftedByTheOptionOrAnUnrestrictedUser) {
    V().LoadVoucherById("2");  // option 7241 off
    EXPECT_EQ(Shown(), "0002/1");
    SetOption("7241", "1");  // on, but the user is not restricted
    V().LoadVoucherById("2");
    EXPECT_EQ(Shown(), "0002/1");
    EXPECT_EQ(V().m_strRightWhere, "");
}

TEST_F(LoadTest, WhenTheRightsCannotBeReadNoPlanIsShownAndTheUserIsTold) {
    // The option alone, without a restricted user, is enough for the rights to be read, which is
    // how the replacement below gets called.
    SetOption("7241", "1");
    services->rights = [] { return std::make_unique<FailingRights>(); };
    ui().ExpectNotice("部门数据权限读取失败!\r\n权限服务不可用", "提示");
    V().LoadVoucherById("1");
    EXPECT_EQ(Shown(), "/0");
    EXPECT_TRUE(portal->subject.messages.empty());
}

// Takes every message box and keeps its text: what a failed read tells depends on the backend.
struct TellingUi : suite::ScriptedUi {
    suite::MsgAnswer MessageBox(const std::string& text, const std::string&, suite::MsgIcon, suite::MsgButtons) override {
        told.push_back(text);
        return suite::MsgAnswer::Ok;
    }
    std::vector<std::string> told;
};

TEST_F(LoadTest, AFailedReadSaysWhatFailedAndNothingMore) {
    V().LoadVoucherById("1");
    // The plan stays stored: only its lines cannot be read.
    Db().Execute("drop view qv_materialappd");
    auto telling = std::make_shared<TellingUi>();
    const std::shared_ptr<suite::Ui> scripted = state().session.ui;
    state().session.ui = telling;
    V().ReloadVoucher();
    V().SetVoucherData(entry::VoucherOpening::OfId("1"));
    V().LoadVoucherById("1");
    // Put back before the assertions, since a failing ASSERT leaves the test at once and the
    // replacement would stay in the session.
    state().session.ui = scripted;
    ASSERT_EQ(telling->told.size(), 3u);
    for (const std::string& text : telling->told) {
        EXPECT_EQ(text.rfind("单据读取失败: ", 0), 0u) << text;
        EXPECT_EQ(text.find(plan::kPlanNotFoundOrNotPermitted), std::string::npos) << text;
    }
}

TEST_F(LoadTest, AReloadShowsWhatIsStoredNow) {
    V().LoadVoucherById("1");
    const std::string before = Ctl().headerText("hxts");
    Db().Execute("update qv_MaterialAppVouch set cmemo = '新备注' where id = 1");
    Db().Execute("delete from qv_MaterialAppVouchs where autoid = 2");
    V().ReloadVoucher();
    EXPECT_EQ(Ctl().headerText("cmemo"), "新备注");
    EXPECT_NE(Ctl().headerText("hxts"), before);
    EXPECT_EQ(Shown(), "0001/1");
}

TEST(QuotedListTest, TheRightsServicesCodeListIsReadOrRefused) {
    using List = std::vector<std::string>;
    // An empty pair of quotes is a list of one empty code, while empty text is no list at all. Two
    // quotes inside a code stand for one, and a leftover such as the trailing comma refuses the
    // whole text instead of keeping the codes read so far.
    const std::pair<const char*, std::optional<List>> cases[] = {
        {"'01'", List{"01"}},
        {"'01','03'", List{"01", "03"}},
        {" '01' , 'O''B' ", List{"01", "O'B"}},
        {"''", List{""}},
        {"", std::nullopt},
        {"01", std::nullopt},
        {"'01',", std::nullopt},
        {"'01') or (1=1", std::nullopt},
        {"'01", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(entry::ParseQuotedList(text), expected) << text;
}

}  // namespace
}  // namespace plantest
