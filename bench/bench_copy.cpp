// Moving a generated file account onto the server (plenmor copy) at a tenth and at the large
// size: its time and the process's peak memory, against the server's own restore of the same
// data (its dump of the copy, restored into a database of its own, in one process).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "bench/bench_session.h"
#include "db/account_copy.h"
#include "suite/db/account_folder.h"
#include "suite/db/database.h"

namespace {

namespace fs = std::filesystem;

double MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// A database of that name on the server, empty.
std::string FreshDatabase(suite::Connection& maintenance, const std::string& server, const std::string& name) {
    maintenance.ExecuteScript("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
    maintenance.ExecuteScript("CREATE DATABASE " + name);
    return suite::ServerTextForDatabase(server, name);
}

void Run(const std::string& command) {
    if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
}

void BM_AccountCopy(benchmark::State& st, const char* account) {
    if (!bench::BackendGiven(bench::Backend::Server))
        return st.SkipWithError("no server given (PLENMOR_BENCH_SERVER)");
    const std::string server = std::getenv("PLENMOR_BENCH_SERVER");
    const bench::AccountPlace source =
        bench::Place(account, bench::AccountSize::Named().at(account), bench::Backend::File);
    suite::Connection maintenance;
    maintenance.Open("server=" + server);
    const std::string name = std::string("plenmor_bench_copy_") + account;
    const std::string to = bench::AccountFolder(std::string("copy-") + account);
    db::CopyReport report;
    double ms = 0, peak = 0, restoreMs = 0;
    for (auto _ : st) {
        const std::string target = FreshDatabase(maintenance, server, name);
        fs::remove_all(to);
        bench::ResetPeakMemory();
        const auto start = std::chrono::steady_clock::now();
        std::string err;
        if (!db::CopyAccountToServer(source.folder, target, to, err, &report)) return st.SkipWithError(err.c_str());
        ms = MsSince(start);
        peak = bench::PeakMemoryMb();

        // The same rows through the server's own tools: a dump of the copy, restored afresh.
        const std::string dump = (fs::temp_directory_path() / (name + ".dump")).string();
        Run("pg_dump -Fc -f '" + dump + "' -d '" + target + "'");
        const std::string restored = FreshDatabase(maintenance, server, name + "_restored");
        const auto restoreStart = std::chrono::steady_clock::now();
        Run("pg_restore --no-owner -d '" + restored + "' '" + dump + "'");
        restoreMs = MsSince(restoreStart);
        fs::remove(dump);
        maintenance.ExecuteScript("DROP DATABASE IF EXISTS " + name + "_restored WITH (FORCE)");
        maintenance.ExecuteScript("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
        fs::remove_all(to);
    }
    st.counters["ms"] = ms;
    st.counters["peak_MB"] = peak;
    st.counters["rows"] = static_cast<double>(report.Rows());
    st.counters["tables"] = static_cast<double>(report.tables.size());
    st.counters["restore_ms"] = restoreMs;
    st.counters["x_restore"] = ms / restoreMs;
}
BENCHMARK_CAPTURE(BM_AccountCopy, tenth, "tenth")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AccountCopy, large, "large")->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
