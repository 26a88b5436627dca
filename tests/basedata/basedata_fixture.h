// A work station logged in on a fresh account with the base-data windows registered, a scripted
// interaction service and an installation folder for the stock module's menu file.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "basedata/windows.h"
#include "suite/base/error.h"
#include "suite/console/interaction.h"
#include "support/portal_fixture.h"
#include "support/temp_account.h"

namespace basedata_test {

struct BaseDataTest : ::testing::Test {
    explicit BaseDataTest(bool demoCompany = false) : account(demoCompany) {
        std::filesystem::create_directories(install / "KCGL");
        station = std::make_unique<testsupport::Station>(account, "A", ui,
                                                        testsupport::StationSetup{.installFolder = install.string()});
        basedata::RegisterWindows(*station->windows);
    }
    void TearDown() override {
        EXPECT_TRUE(ui.Failures().empty()) << ui.Failures().front();
        EXPECT_TRUE(ui.Leftover().empty()) << ui.Leftover().front();
    }

    entry::ModuleState& state() { return *station->state; }
    suite::Connection& db() { return account.Db(); }
    long long Count(const std::string& sql, const suite::Params& params = {}) {
        auto value = db().Scalar(sql, params);
        return value ? value->Int() : 0;
    }
    std::string Text(const std::string& sql, const suite::Params& params = {}) {
        auto value = db().Scalar(sql, params);
        return value ? value->Text() : std::string("<none>");
    }
    // The first row's values as the connection reads them, separated by blanks; NULL as "-".
    std::string Fields(const std::string& sql) {
        suite::Recordset rs = db().Query(sql);
        std::string out;
        for (int i = 0; !rs.Eof() && i < rs.FieldCount(); ++i)
            out += (i ? " " : "") + (rs.Field(i).IsNull() ? std::string("-") : rs.Field(i).Text());
        return out;
    }
    // Opens a menu and gives the window it shows as a tab.
    template <class Window>
    Window& OpenMenu(const std::string& menu) {
        station->portal->ClickMenu(menu);
        auto* window = dynamic_cast<Window*>(station->portal->CurrentForm());
        if (!window) throw std::runtime_error("menu " + menu + " opened no such window");
        return *window;
    }
    // Whether another station is refused the right (someone here holds it).
    bool HeldHere(const std::string& right) {
        suite::ScriptedUi otherUi;
        testsupport::Station other(account, "B", otherUi);
        bool granted = other.login->TaskExec(right, -1);
        if (granted) other.login->TaskExec(right, 0);
        return !granted;
    }

    testsupport::TempAccount account;
    suite::ScriptedUi ui;
    std::filesystem::path install = account.Folder() / "install";
    std::unique_ptr<testsupport::Station> station;
};

// A modal window driven by console actions, each of which must be taken.
inline void Drive(suite::ModalWindow& window, std::initializer_list<const char*> actions) {
    for (const char* action : actions)
        if (!window.ModalAction(action)) throw std::runtime_error(std::string("action refused: ") + action);
}

}  // namespace basedata_test
