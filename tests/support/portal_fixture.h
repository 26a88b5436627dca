// A work station as the console builds one, on a fresh account: a real login with function
// tasks, the suite's services, a portal and the module logged in, with a scripted interaction
// service. Windows are registered by the test.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "entry/cls_main.h"
#include "entry/module_form.h"
#include "support/temp_account.h"
#include "suite/console/interaction.h"
#include "suite/services/login_local.h"
#include "suite/host/portal_host.h"
#include "suite/services/services.h"

namespace testsupport {

// What tells one test's station from another's.
struct StationSetup {
    std::string installFolder{};  // empty: the installation setting cannot be read
    std::string accountName{};
    int pageSize = 50;
    bool ownFolders = false;  // output and work folders of the station's own name, made at once
    std::function<void(entry::WindowRegistry&)> registerWindows{};  // before the module logs in
};

class Station {
public:
    Station(TempAccount& account, const std::string& name, suite::Ui& ui, const StationSetup& setup = {});
    ~Station();

    suite::SessionConfig config;
    suite::CallLog log;
    std::shared_ptr<suite::LocalLogin> login;
    std::shared_ptr<suite::LocalServices> services;
    std::shared_ptr<entry::ModuleState> state;
    std::shared_ptr<entry::WindowRegistry> windows = std::make_shared<entry::WindowRegistry>();
    std::unique_ptr<entry::ClsMain> main;
    std::shared_ptr<suite::PortalHost> portal;
};

class PortalTest : public ::testing::Test {
protected:
    PortalTest() : station(account, "A", ui) {}
    void TearDown() override {
        EXPECT_TRUE(ui.Failures().empty()) << ui.Failures().front();
        EXPECT_TRUE(ui.Leftover().empty()) << ui.Leftover().front();
    }
    entry::ModuleState& state() { return *station.state; }

    TempAccount account;
    suite::ScriptedUi ui;
    Station station;
};

}  // namespace testsupport
