#include "bench/bench_session.h"

#include <filesystem>
#include <sstream>

#include "bench/large_account.h"
#include "suite/interaction.h"
#include "suite/login_local.h"
#include "suite/services.h"

namespace bench {

entry::ModuleState& Session() {
    static suite::CallLog log;
    static std::ostringstream screen;
    static suite::ScriptLineSource noAnswers({});
    static suite::ConsoleUi ui(noAnswers, screen);
    static entry::ModuleState m;
    if (!m.gLogin) {
        std::string folder = (std::filesystem::temp_directory_path() / "plenmor-bench-account").string();
        MakeLargeAccount(folder, {});
        suite::SessionConfig config;
        config.connectionText = suite::ConnectionText::ForFolder(folder, "001").ToString();
        config.userId = "demo";
        config.userName = "demo";
        config.businessDate = "2026-06-15";
        config.year = "2026";
        config.stationName = "bench";
        config.outputFolder = folder + "/output";
        m.gLogin = std::make_shared<suite::LocalLogin>(config, log);
        m.gUi = std::shared_ptr<suite::Ui>(&ui, [](suite::Ui*) {});
        m.gSuite = std::make_shared<suite::LocalServices>(config, ui, log,
                                                          std::make_unique<suite::FixedClock>(config.businessDate));
        m.gLoggedIn = true;
        m.Conn().Open(config.connectionText);
    }
    return m;
}

}  // namespace bench
