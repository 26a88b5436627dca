#include "bench/bench_session.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "suite/console/interaction.h"
#include "suite/services/login_local.h"
#include "suite/services/services.h"

namespace bench {
namespace {

struct BenchSession {
    suite::CallLog log;
    std::ostringstream screen;
    suite::ScriptLineSource noAnswers{{}};
    suite::ConsoleUi ui{noAnswers, screen};
    entry::ModuleState m;
};

}  // namespace

const char* BackendName(Backend backend) { return backend == Backend::Server ? "server" : "file"; }

bool BackendGiven(Backend backend) {
    const char* server = std::getenv("PLENMOR_BENCH_SERVER");
    return backend == Backend::File || (server && *server);
}

entry::ModuleState& Session(const std::string& name, const AccountSize& size, Backend backend) {
    static std::map<std::string, std::unique_ptr<BenchSession>> sessions;
    auto& s = sessions[std::string(BackendName(backend)) + "-" + name];
    if (s) return s->m;
    s = std::make_unique<BenchSession>();
    suite::SessionConfig config;
    std::string folder = AccountFolder(name);
    if (backend == Backend::Server) {
        config.connectionText = MakeServerAccount(std::getenv("PLENMOR_BENCH_SERVER"), name, size);
        folder = AccountFolder("server-" + name);
    } else {
        MakeAccount(folder, size);
        config.connectionText = suite::ConnectionText::ForFolder(folder, "001").ToString();
    }
    config.userId = "demo";
    config.userName = "demo";
    config.businessDate = "2026-06-15";
    config.year = "2026";
    config.stationName = "bench";
    config.outputFolder = folder + "/output";
    entry::ModuleState& m = s->m;
    m.gLogin = std::make_shared<suite::LocalLogin>(config, s->log);
    m.gUi = std::shared_ptr<suite::Ui>(&s->ui, [](suite::Ui*) {});
    m.gSuite = std::make_shared<suite::LocalServices>(config, s->ui, s->log,
                                                      std::make_unique<suite::FixedClock>(config.businessDate));
    m.gLoggedIn = true;
    m.Conn().Open(config.connectionText);
    return m;
}

entry::ModuleState& Session(Backend backend) {
    const char* chosen = std::getenv("PLENMOR_BENCH_ACCOUNT");
    const std::string name = chosen && *chosen ? chosen : "large";
    if (name != "large" && name != "half" && name != "tenth")
        throw std::runtime_error("PLENMOR_BENCH_ACCOUNT: large, half or tenth, not " + name);
    return Session(name, AccountSize::Named().at(name), backend);
}

void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

double PeakMemoryMb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

}  // namespace bench
