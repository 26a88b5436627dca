// A module-wide state logged in on a fresh account, with a scripted interaction service: the
// base of tests that drive the module's procedures as a person would.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "entry/module_state.h"
#include "support/fake_host.h"
#include "support/temp_account.h"
#include "suite/console/interaction.h"

namespace testsupport {

class ScriptedModuleTest : public ::testing::Test {
protected:
    explicit ScriptedModuleTest(bool withDemoCompany = false) : account(withDemoCompany) {
        login->dbName = account.ConnectionText();
        state_->session.login = login;
        state_->session.ui = ui_;
        state_->session.loggedIn = true;
        state_->Conn().Open(account.ConnectionText());
    }
    // Every expected prompt was asked, and nothing unexpected was.
    void TearDown() override {
        EXPECT_TRUE(ui_->Failures().empty()) << ui_->Failures().front();
        EXPECT_TRUE(ui_->Leftover().empty()) << ui_->Leftover().front();
    }

    entry::ModuleState& state() { return *state_; }
    std::shared_ptr<entry::ModuleState> shared_state() { return state_; }
    suite::ScriptedUi& ui() { return *ui_; }

    TempAccount account;
    std::shared_ptr<FakeLogin> login = std::make_shared<FakeLogin>();

private:
    std::shared_ptr<entry::ModuleState> state_ = std::make_shared<entry::ModuleState>();
    std::shared_ptr<suite::ScriptedUi> ui_ = std::make_shared<suite::ScriptedUi>();
};

}  // namespace testsupport
