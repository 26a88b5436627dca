/*
 * Checks logging the component in and off through ClsMain, whose results the tests read from the
 * ModuleState they share with it. A log-in needs a business object, takes the login object from
 * it, accepts one sub-system and opens the connection with the login's dbName unless it is open
 * already. A log-off clears the logged-in flag but keeps the connection and the login object.
 */
#include <gtest/gtest.h>

#include "entry/cls_main.h"
#include "support/fake_host.h"
#include "support/temp_account.h"

namespace {

using testsupport::FakeBusiness;

struct LoginTest : ::testing::Test {
    testsupport::TempAccount account;
    std::shared_ptr<entry::ModuleState> state = std::make_shared<entry::ModuleState>();
    // Built from state, which therefore has to be declared above it, as members are initialised in
    // declaration order.
    entry::ClsMain main{state};
    std::shared_ptr<FakeBusiness> business = std::make_shared<FakeBusiness>();

    void SetUp() override { business->login->dbName = account.ConnectionText(); }
};

TEST_F(LoginTest, WithoutBusinessObjectRefusesAndTakesNoLogin) {
    EXPECT_FALSE(main.ILoginable_Login());
    EXPECT_EQ(state->session.login, nullptr);
    EXPECT_FALSE(state->session.loggedIn);
}

TEST_F(LoginTest, OpensTheSharedConnectionAndSecondLoginChangesNothing) {
    main.SetBusiness(business);
    ASSERT_TRUE(main.ILoginable_Login());
    EXPECT_TRUE(state->session.loggedIn);
    ASSERT_TRUE(state->Conn().IsOpen());
    suite::Connection* first = &state->Conn();

    EXPECT_TRUE(main.ILoginable_Login());
    EXPECT_EQ(business->loginCalls, 1);
    EXPECT_EQ(&state->Conn(), first);
}

TEST_F(LoginTest, OnlySubSystemWTIsAccepted) {
    // The comparison is exact: lower case, an empty text and a trailing blank are all refused.
    for (std::string sub : {"ST", "wt", "", "WT "}) {
        auto s = std::make_shared<entry::ModuleState>();
        entry::ClsMain m(s);
        auto b = std::make_shared<FakeBusiness>();
        b->login->subId = sub;
        b->login->dbName = account.ConnectionText();
        m.SetBusiness(b);
        EXPECT_FALSE(m.ILoginable_Login()) << sub;
        EXPECT_FALSE(s->session.loggedIn) << sub;
    }
}

TEST_F(LoginTest, FailedOpenLeavesTheComponentLoggedOut) {
    // The folder does not exist, so opening throws; the exception reaches the caller and the flag
    // must stay false.
    business->login->dbName = "account=" + (account.Folder() / "missing" / "x.db").string();
    main.SetBusiness(business);
    EXPECT_THROW(main.ILoginable_Login(), suite::Error);
    EXPECT_FALSE(state->session.loggedIn);
    // A later log-in tries again instead of reporting success on a closed connection.
    business->login->dbName = account.ConnectionText();
    EXPECT_TRUE(main.ILoginable_Login());
    EXPECT_TRUE(state->Conn().IsOpen());
}

TEST_F(LoginTest, AlreadyOpenConnectionIsKeptAndLogOffNeverClosesIt) {
    state->Conn().Open(account.ConnectionText());
    // Opening this text would fail, so a successful log-in shows that the open connection was used
    // as it is.
    business->login->dbName = "account=" + (account.Folder() / "missing" / "x.db").string();
    main.SetBusiness(business);
    ASSERT_TRUE(main.ILoginable_Login());

    EXPECT_TRUE(main.ILoginable_LogOff());
    EXPECT_FALSE(state->session.loggedIn);
    EXPECT_TRUE(state->Conn().IsOpen());
    EXPECT_NE(state->session.login, nullptr);
    EXPECT_TRUE(main.ILoginable_LogOff());  // not logged in: still true, nothing changes

    EXPECT_TRUE(main.ILoginable_Login());  // a log-in after log-off takes the login object again
    // Log-off cleared the flag, so the business object is asked a second time; while still logged
    // in, a repeated log-in makes no such call.
    EXPECT_EQ(business->loginCalls, 2);
}

}  // namespace
