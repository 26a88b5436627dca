// Generates the benchmark accounts: plenmor_make_accounts [NAME...] (default: all of them) into
// the system's temporary folder, as the benchmarks find them. Names: large, half, tenth,
// plans-1k, plans-1m.
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "bench/generator/account_generator.h"

int main(int argc, char** argv) {
    const std::map<std::string, bench::AccountSize> sizes = {
        {"large", bench::AccountSize::Large()},      {"half", bench::AccountSize::Half()},
        {"tenth", bench::AccountSize::Tenth()},      {"plans-1k", bench::AccountSize::PlanList(1000)},
        {"plans-1m", bench::AccountSize::PlanList(1000000)}};
    std::vector<std::string> names(argv + 1, argv + argc);
    if (names.empty())
        for (const auto& [name, size] : sizes) names.push_back(name);
    for (const std::string& name : names) {
        auto size = sizes.find(name);
        if (size == sizes.end()) {
            std::cerr << "unknown account " << name << "\n";
            return 2;
        }
        std::cout << bench::AccountFolder(name) << std::endl;
        bench::MakeAccount(bench::AccountFolder(name), size->second);
    }
    return 0;
}
