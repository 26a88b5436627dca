// Generates the benchmark accounts: plenmor_make_accounts [NAME...] (default: all of them) into
// the system's temporary folder, as the benchmarks find them, and onto the server
// PLENMOR_BENCH_SERVER names when it is set. Names: large, double, half, tenth, plans-1k, plans-1m.
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "bench/generator/account_generator.h"

int main(int argc, char** argv) {
    const auto& sizes = bench::AccountSize::Named();
    std::vector<std::string> names(argv + 1, argv + argc);
    if (names.empty())
        for (const auto& [name, size] : sizes) names.push_back(name);
    const char* server = std::getenv("PLENMOR_BENCH_SERVER");
    for (const std::string& name : names) {
        auto size = sizes.find(name);
        if (size == sizes.end()) {
            std::cerr << "unknown account " << name << "\n";
            return 2;
        }
        std::cout << bench::AccountFolder(name) << std::endl;
        bench::MakeAccount(bench::AccountFolder(name), size->second);
        if (server && *server) {
            std::cout << "on the server: " << name << std::endl;
            bench::MakeServerAccount(server, name, size->second);
        }
    }
    return 0;
}
