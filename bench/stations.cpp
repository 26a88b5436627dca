// Many stations on one account: each station a process of its own with its own session, adding
// 20-line plans through the plan storage and verifying every fifth. Open load: each station waits
// a random think time (once a second on average) between saves; closed load: no wait. Every
// station opens and makes its first save (a session's first, which prepares its statements)
// before the timed run begins for all at once. Prints the throughput and the save's p50/p95/p99,
// then checks that every save is stored once and whole.
//
//   plenmor_stations [--stations N] [--seconds S] [--load open|closed] [--backend file|server]
//                    [--account NAME]
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_session.h"
#include "bench/plan_fixture.h"

namespace {

constexpr int kLines = 20;

struct Options {
    int stations = 8;
    int seconds = 20;
    bool open = false;
    bench::Backend backend = bench::Backend::File;
    std::string account = "tenth";
};

std::string OneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

double MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Tells the parent the station is ready, then waits until it starts the run.
struct StartLine {
    int ready[2];
    int start[2];
    void Open() {
        if (pipe(ready) != 0 || pipe(start) != 0) throw std::runtime_error("pipe failed");
    }
    void InStation() { close(start[1]); }
    void WaitForStart() {
        if (write(ready[1], "r", 1) != 1) throw std::runtime_error("ready not told");
        char c;
        while (read(start[0], &c, 1) > 0) {
        }
    }
    void StartAll(int stations) {
        for (char c; stations > 0 && read(ready[0], &c, 1) == 1;) --stations;
        close(start[1]);
    }
};

// One station's run; writes "save MS ID TRIPS" (TRIPS: the server round trips of the save),
// "verify MS ID", "first MS ID" (the untimed first save) and "failed WHAT" lines to `out`.
void RunStation(const bench::AccountPlace& place, const Options& o, int station, StartLine& line,
                std::ostream& out) {
    bench::OwnSession session(place, "station-" + std::to_string(station));
    entry::ModuleState& m = session.State();
    bench::NoWindow window;
    plan::PlanVoucher voucher(m, window);
    const long long templatePlan = bench::LongPlan(m.Conn(), kLines);
    std::mt19937 random(static_cast<unsigned>(station * 7919 + 1));
    std::exponential_distribution<double> think(1.0);  // seconds
    {
        bench::ShowAsNewPlan(voucher, templatePlan);
        const auto start = std::chrono::steady_clock::now();
        if (!voucher.SaveNewVoucher()) throw std::runtime_error("first save: " + OneLine(session.TakeScreen()));
        out << "first " << MsSince(start) << ' ' << voucher.m_strSavedId << '\n';
        session.TakeScreen();
    }
    line.WaitForStart();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(o.seconds);
    for (int n = 1; std::chrono::steady_clock::now() < end; ++n) {
        if (o.open) {
            const auto wake = std::chrono::steady_clock::now() +
                              std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                  std::chrono::duration<double>(think(random)));
            std::this_thread::sleep_until(std::min(wake, end));
            if (wake >= end) break;
        }
        bench::ShowAsNewPlan(voucher, templatePlan);
        const bool toVerify = n % 5 == 0;
        if (toVerify) voucher.ApproveQuantities();  // a plan is verified with its quantities approved
        auto start = std::chrono::steady_clock::now();
        session.TakeScreen();
        const long long tripsBefore = suite::ServerRoundTripsInProcess();
        const bool saved = voucher.SaveNewVoucher();
        const double ms = MsSince(start);
        const long long trips = suite::ServerRoundTripsInProcess() - tripsBefore;
        if (!saved) {
            out << "failed save " << OneLine(session.TakeScreen()) << '\n';
            continue;
        }
        const long long id = std::stoll(voucher.m_strSavedId);
        out << "save " << ms << ' ' << id << ' ' << trips << '\n';
        if (!toVerify) continue;
        bench::ShowPlan(voucher, id);
        start = std::chrono::steady_clock::now();
        if (voucher.VerifyVoucher())
            out << "verify " << MsSince(start) << ' ' << id << '\n';
        else
            out << "failed verify " << id << ' ' << OneLine(session.TakeScreen()) << '\n';
        session.TakeScreen();
    }
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())))];
}

// Runs `step` in a process of its own and waits for it.
template <class Step>
void InChild(Step step) {
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        try {
            step();
        } catch (const std::exception& e) {
            std::cerr << "plenmor_stations: " << e.what() << '\n';
            _exit(2);
        }
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("setup failed");
}

Options Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i], value = argv[i + 1];
        if (key == "--stations") o.stations = std::stoi(value);
        else if (key == "--seconds") o.seconds = std::stoi(value);
        else if (key == "--load") o.open = value == "open";
        else if (key == "--backend") o.backend = value == "server" ? bench::Backend::Server : bench::Backend::File;
        else if (key == "--account") o.account = value;
        else throw std::runtime_error("unknown option " + key);
    }
    return o;
}

// Every recorded save stored once with all its lines, nothing else added, the verified ones
// verified. Returns the problems found.
std::vector<std::string> Check(suite::Connection& conn, long long before, const std::set<long long>& saved,
                               const std::set<long long>& verified) {
    std::vector<std::string> problems;
    auto rs = conn.Query("select h.id, h.ccode, h.chandler, (select count(*) from qv_MaterialAppVouchs l"
                         " where l.id = h.id) from qv_MaterialAppVouch h where h.id > ?",
                         {before});
    std::set<long long> found;
    std::set<std::string> codes;
    for (; !rs.Eof(); rs.MoveNext()) {
        const long long id = rs.Field(0).Int();
        found.insert(id);
        if (!codes.insert(rs.Field(1).Text()).second) problems.push_back("code twice: " + rs.Field(1).Text());
        if (rs.Field(3).Int() != kLines)
            problems.push_back("plan " + std::to_string(id) + " has " + std::to_string(rs.Field(3).Int()) + " lines");
        if (!saved.count(id)) problems.push_back("plan " + std::to_string(id) + " stored but not reported saved");
        if (verified.count(id) && rs.Field(2).Text().empty())
            problems.push_back("plan " + std::to_string(id) + " reported verified but is not");
    }
    for (long long id : saved)
        if (!found.count(id)) problems.push_back("plan " + std::to_string(id) + " reported saved but missing");
    return problems;
}

}  // namespace

int main(int argc, char** argv) try {
    const Options o = Parse(argc, argv);
    if (!bench::BackendGiven(o.backend)) throw std::runtime_error("no server given (PLENMOR_BENCH_SERVER)");
    const bench::AccountPlace place =
        bench::Place(o.account, bench::AccountSize::Named().at(o.account), o.backend);
    const std::string runFolder = place.folder + "/stations";
    std::system(("mkdir -p '" + runFolder + "'").c_str());
    // Nothing of a server connection may be open in this process when the stations fork off (they
    // would share its socket), so the setup and the check run in processes of their own.
    InChild([&] {
        bench::OwnSession setup(place);
        suite::Connection& conn = setup.State().Conn();
        bench::LongPlan(conn, kLines);  // the plan every station copies
        std::ofstream(runFolder + "/before") << conn.Scalar("select coalesce(max(id), 0) from qv_MaterialAppVouch")->Int();
    });
    long long before = 0;
    std::ifstream(runFolder + "/before") >> before;

    StartLine line;
    line.Open();
    std::vector<pid_t> children;
    for (int s = 0; s < o.stations; ++s) {
        const pid_t pid = fork();
        if (pid < 0) throw std::runtime_error("fork failed");
        if (pid == 0) {
            line.InStation();
            std::ofstream out(runFolder + "/" + std::to_string(s) + ".log");
            try {
                RunStation(place, o, s, line, out);
            } catch (const std::exception& e) {
                out << "failed station " << e.what() << '\n';
                line.WaitForStart();
            }
            out.close();
            _exit(0);
        }
        children.push_back(pid);
    }
    line.StartAll(o.stations);
    const auto started = std::chrono::steady_clock::now();
    for (pid_t pid : children) waitpid(pid, nullptr, 0);
    const double wallS = MsSince(started) / 1000.0;

    std::vector<double> saveMs, verifyMs, saveTrips, firstMs;
    std::set<long long> saved, verified;
    int failures = 0;
    for (int s = 0; s < o.stations; ++s) {
        std::ifstream in(runFolder + "/" + std::to_string(s) + ".log");
        for (std::string line; std::getline(in, line);) {
            std::istringstream words(line);
            std::string what;
            double ms = 0;
            long long id = 0;
            words >> what;
            if (what == "failed") {
                ++failures;
                std::cerr << "station " << s << ": " << line << '\n';
                continue;
            }
            if (what == "first") {
                words >> ms >> id;
                firstMs.push_back(ms);
                saved.insert(id);
                continue;
            }
            words >> ms >> id;
            if (double trips = 0; what == "save" && words >> trips) saveTrips.push_back(trips);
            (what == "save" ? saveMs : verifyMs).push_back(ms);
            (what == "save" ? saved : verified).insert(id);
        }
    }
    std::printf("%s, %s load, %d stations, %.1f s: %zu saves (%.1f/s), %zu verifies, %d failures\n",
                bench::BackendName(o.backend), o.open ? "open" : "closed", o.stations, wallS, saveMs.size(),
                static_cast<double>(saveMs.size()) / wallS, verifyMs.size(), failures);
    std::printf("save ms p50 %.1f p95 %.1f p99 %.1f; verify ms p50 %.1f p99 %.1f\n", Percentile(saveMs, 0.5),
                Percentile(saveMs, 0.95), Percentile(saveMs, 0.99), Percentile(verifyMs, 0.5),
                Percentile(verifyMs, 0.99));
    std::printf("first save of a station (untimed, before the run) ms p50 %.1f max %.1f\n", Percentile(firstMs, 0.5),
                Percentile(firstMs, 1.0));
    if (o.backend == bench::Backend::Server)
        std::printf("server round trips of a save: p50 %.0f, max %.0f\n", Percentile(saveTrips, 0.5),
                    Percentile(saveTrips, 1.0));

    bench::OwnSession check(place);
    const auto problems = Check(check.State().Conn(), before, saved, verified);
    for (const auto& p : problems) std::printf("PROBLEM %s\n", p.c_str());
    std::printf(problems.empty() ? "stored: every save once and whole\n" : "stored: %zu problems\n",
                problems.size());
    return problems.empty() && failures == 0 ? 0 : 1;
} catch (const std::exception& e) {
    std::cerr << "plenmor_stations: " << e.what() << '\n';
    return 2;
}
