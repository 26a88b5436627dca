// One work station of the console: its own login, component and portal, on the shared account
// databases. Stations exclude one another through function rights as work stations do.
#pragma once

#include <memory>
#include <ostream>
#include <string>

#include "entry/cls_main.h"
#include "suite/services/login_local.h"
#include "suite/host/portal_host.h"
#include "suite/services/services.h"

namespace app {

// The windows' and dialogs' help texts: beside the program (help/), or, installed, in
// share/plenmor/help; empty when neither is there.
std::string HelpFolder();

struct StationOptions {
    std::string folder;  // the account's folder
    std::string name;    // station name
    std::string userId = "demo";
    std::string date;    // business date; empty: today
};

class Station {
public:
    // Logs the user in; throws suite::Error when the user or the account cannot be used.
    Station(const StationOptions& options, suite::Ui& ui, std::ostream& out);
    ~Station();
    Station(const Station&) = delete;
    Station& operator=(const Station&) = delete;

    const std::string& Name() const { return config_.stationName; }
    const std::string& UserId() const { return config_.userId; }
    suite::PortalHost& Portal() { return *portal_; }
    std::shared_ptr<suite::PortalHost> SharedPortal() { return portal_; }
    // Asks every window to close; false when one refused.
    bool CloseWindows();
    entry::ModuleState& State() { return *state_; }
    std::shared_ptr<entry::ModuleState> SharedState() { return state_; }
    std::shared_ptr<suite::LocalLogin> Login() { return login_; }
    const suite::SessionConfig& Config() const { return config_; }
    suite::CallLog& Log() { return log_; }
    suite::Ui& Ui() { return ui_; }

private:
    suite::Ui& ui_;
    suite::SessionConfig config_;
    suite::CallLog log_;
    std::shared_ptr<suite::LocalLogin> login_;
    std::shared_ptr<suite::LocalServices> services_;
    std::shared_ptr<entry::ModuleState> state_;
    std::unique_ptr<entry::ClsMain> main_;
    std::shared_ptr<suite::PortalHost> portal_;
};

}  // namespace app
