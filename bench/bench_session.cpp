/*
 * Opens benchmark sessions on generated accounts and reads the process's own cost figures from
 * Linux. A request by name and backend looks in a map of sessions kept for the run; on a miss the
 * account is made or found, and a session with its own login, console, services and connection is
 * opened on it. The measuring functions share no state with the sessions.
 */
#include "bench/bench_session.h"

#include <sys/resource.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "db/account_upgrade.h"
#include "suite/console/interaction.h"
#include "suite/services/login_local.h"
#include "suite/services/services.h"

namespace bench {
// Members are destroyed from last to first, so m goes before the console its pointer refers to,
// and the console before the stream it was built on. Keep that order.
struct OwnSession::Parts {
    suite::CallLog log;
    std::ostringstream screen;
    suite::ScriptLineSource noAnswers{{}};
    suite::ConsoleUi ui{noAnswers, screen};
    entry::ModuleState m;
};

const char* BackendName(Backend backend) { return backend == Backend::Server ? "server" : "file"; }

bool BackendGiven(Backend backend) {
    const char* server = std::getenv("PLENMOR_BENCH_SERVER");
    return backend == Backend::File || (server && *server);
}

AccountPlace Place(const std::string& name, const AccountSize& size, Backend backend) {
    AccountPlace place;
    if (backend == Backend::Server) {
        // BackendGiven must have held before this call: a null getenv result cannot become a
        // std::string.
        place.connectionText = MakeServerAccount(std::getenv("PLENMOR_BENCH_SERVER"), name, size);
        place.folder = AccountFolder("server-" + name);
        // MakeServerAccount clears the folder when it makes the account and leaves it alone when
        // the database exists, where the folder may be gone; so the folder is created after it.
        std::filesystem::create_directories(place.folder);
    } else {
        place.folder = AccountFolder(name);
        MakeAccount(place.folder, size);
        place.connectionText = suite::ConnectionText::ForFolder(place.folder, "001").ToString();
    }
    return place;
}

OwnSession::OwnSession(const AccountPlace& place, const std::string& stationName)
    : parts_(std::make_unique<Parts>()) {
    suite::SessionConfig config;
    config.connectionText = place.connectionText;
    config.userId = "demo";
    config.userName = "demo";
    config.businessDate = "2026-06-15";
    config.year = "2026";
    config.stationName = stationName;
    config.outputFolder = place.folder + "/output";
    entry::ModuleState& m = parts_->m;
    m.session.login = std::make_shared<suite::LocalLogin>(config, parts_->log);
    // The deleter does nothing because Parts owns the console.
    m.session.ui = std::shared_ptr<suite::Ui>(&parts_->ui, [](suite::Ui*) {});
    m.session.services = std::make_shared<suite::LocalServices>(config, parts_->ui, parts_->log,
                                                      std::make_unique<suite::FixedClock>(config.businessDate));
    m.session.loggedIn = true;
    m.Conn().Open(config.connectionText);
    // An account an earlier program generated is brought to this one's, as a station opens it:
    // measured as generated, it would lack what later versions add for speed.
    db::UpgradeAccount(m.Conn());
}

OwnSession::~OwnSession() = default;

entry::ModuleState& OwnSession::State() { return parts_->m; }

std::string OwnSession::TakeScreen() {
    std::string text = parts_->screen.str();
    parts_->screen.str("");
    return text;
}

entry::ModuleState& Session(const std::string& name, const AccountSize& size, Backend backend) {
    static std::map<std::string, std::unique_ptr<OwnSession>> sessions;
    // The size counts only on the first request for a key such as "file-large"; later ones get the
    // open session whatever size they pass, so another size needs another name. If opening throws,
    // the slot stays empty and the next request tries again.
    auto& s = sessions[std::string(BackendName(backend)) + "-" + name];
    if (!s) s = std::make_unique<OwnSession>(Place(name, size, backend));
    return s->State();
}

entry::ModuleState& Session(Backend backend) {
    const char* chosen = std::getenv("PLENMOR_BENCH_ACCOUNT");
    const std::string name = chosen && *chosen ? chosen : "large";
    if (name != "large" && name != "double" && name != "half" && name != "tenth")
        throw std::runtime_error("PLENMOR_BENCH_ACCOUNT: large, double, half or tenth, not " + name);
    return Session(name, AccountSize::Named().at(name), backend);
}

double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

long long ProcessFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Writing 5 sets the kernel's peak figure, VmHWM, back to the current resident size.
void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

double PeakMemoryMb() {
    std::ifstream status("/proc/self/status");
    // The figure is in kB, so 204800 becomes 200 MB; stod skips the blanks before it and stops at
    // the unit.
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

}  // namespace bench
