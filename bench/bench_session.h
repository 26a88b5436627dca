// Sessions of the benchmarks: one module-wide state per generated account, kept for the run.
// The accounts are made once in the system's temporary folder (plenmor-bench-NAME); delete a
// folder to generate it anew.
#pragma once

#include <string>

#include "bench/generator/account_generator.h"
#include "entry/module_state.h"

namespace bench {

entry::ModuleState& Session(const std::string& name, const AccountSize& size);
// The large account.
entry::ModuleState& Session();

// Milliseconds a step takes (the best of `repeats`).
template <class Step>
double BestMs(int repeats, Step step);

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
