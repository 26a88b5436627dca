// Sessions of the benchmarks: one module-wide state per generated account, kept for the run.
// The accounts are made once in the system's temporary folder (plenmor-bench-NAME); delete a
// folder to generate it anew.
#pragma once

#include <memory>
#include <string>

#include "bench/generator/account_generator.h"
#include "entry/module_state.h"

namespace bench {

// Where a benchmark's account lives: four files, or a database server. The server is the one
// PLENMOR_BENCH_SERVER names (a libpq URL or keyword text, e.g. the text scripts/pg-cluster writes).
enum class Backend { File, Server };
const char* BackendName(Backend backend);
// False for the server when PLENMOR_BENCH_SERVER is not set (the benchmark is skipped).
bool BackendGiven(Backend backend);

// Where an account lives: its connection text and its folder (output, scratch files).
struct AccountPlace {
    std::string connectionText;
    std::string folder;
};
// The account of that name, made when missing, without opening it.
AccountPlace Place(const std::string& name, const AccountSize& size, Backend backend);

// A session of its own on an account, as one station holds it: its own login, services and
// connection.
class OwnSession {
public:
    explicit OwnSession(const AccountPlace& place, const std::string& stationName = "bench");
    ~OwnSession();
    OwnSession(const OwnSession&) = delete;
    OwnSession& operator=(const OwnSession&) = delete;
    entry::ModuleState& State();
    // What the session told its person so far, taken away.
    std::string TakeScreen();

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

entry::ModuleState& Session(const std::string& name, const AccountSize& size, Backend backend = Backend::File);
// The account PLENMOR_BENCH_ACCOUNT names (large, double, half or tenth; large when not set).
entry::ModuleState& Session(Backend backend = Backend::File);

// Milliseconds a step takes (the best of `repeats`).
template <class Step>
double BestMs(int repeats, Step step);

// Processor time of the whole process (every thread) so far, in milliseconds.
double ProcessCpuMs();
// The pages the system has handed the process on their first touch so far (minor faults): each
// costs 15-20 us on a virtual machine.
long long ProcessFaults();

// The peak resident memory of the process since the last ResetPeakMemory, in MB.
void ResetPeakMemory();
double PeakMemoryMb();

}  // namespace bench

#include <algorithm>
#include <chrono>

template <class Step>
double bench::BestMs(int repeats, Step step) {
    double best = 1e300;
    for (int i = 0; i < repeats; ++i) {
        auto start = std::chrono::steady_clock::now();
        step();
        std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}
