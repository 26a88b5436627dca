/*
 * Assembles a logged-in work station for tests. The settings are filled in first because the
 * login, the services and the fixed clock are built from them; these then go into the module state
 * and the portal, and the log-in comes last. A refused log-in throws, so a constructed station is
 * a logged-in one.
 */
#include "support/portal_fixture.h"

#include <filesystem>
#include <set>

#include "entry/menu_dispatcher.h"

namespace testsupport {

Station::Station(TempAccount& account, const std::string& name, suite::Ui& ui, const StationSetup& setup) {
    config.connectionText = account.ConnectionText();
    config.accountName = setup.accountName;
    config.businessDate = "2026-12-14";
    config.year = "2026";
    config.userId = "demo";
    config.userName = "演示用户";
    config.stationName = name;
    config.installFolder = setup.installFolder;
    config.pageSize = setup.pageSize;
    if (setup.ownFolders) {
        config.outputFolder = (account.Folder() / ("output-" + name)).string();
        config.componentFolder = (account.Folder() / ("work-" + name)).string();
        std::filesystem::create_directories(config.outputFolder);
        std::filesystem::create_directories(config.componentFolder);
    } else {
        config.outputFolder = (account.Folder() / "output").string();
    }
    login = std::make_shared<suite::LocalLogin>(config, log);
    services = std::make_shared<suite::LocalServices>(config, ui, log,
                                                      std::make_unique<suite::FixedClock>(config.businessDate));
    state = std::make_shared<entry::ModuleState>();
    // The empty deleter leaves the interaction object with the caller, who must keep it alive as
    // long as the station.
    state->session.ui = std::shared_ptr<suite::Ui>(&ui, [](suite::Ui*) {});
    state->session.services = services;
    state->session.windows = windows;
    // Must come before the log-in below, so that the module finds its windows registered.
    if (setup.registerWindows) setup.registerWindows(*windows);
    main = std::make_unique<entry::ClsMain>(state);
    portal = std::make_shared<suite::PortalHost>(login, ui, &log);
    const auto& ids = entry::ModuleMenuIds();
    portal->Attach(*main, std::set<std::string>(ids.begin(), ids.end()), true);
    main->SetBusiness(portal);
    if (!portal->LogIn()) throw std::runtime_error("log-in failed");
}

Station::~Station() {
    // Windows close while the login is still in force; only then does it end.
    portal->CloseAll();
    login->End();
}

}  // namespace testsupport
