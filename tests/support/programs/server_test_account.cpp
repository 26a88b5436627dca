// A test script's account on the throwaway server (PLENMOR_TEST_SERVER_FILE), as
// `plenmor init DIR --server ... OPTIONS` makes it, but copied from a template that the first
// call with these options on the cluster sets up with that very command.
//   server_test_account PLENMOR DIR DATABASE [init options]
// DATABASE becomes the account's database; the script drops it when done.
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "db/account_upgrade.h"
#include "suite/services/clock.h"
#include "support/server_template.h"

namespace {

// Accounts made with the same options (and, without --date, on the same day) by a program of the
// same account version are alike.
std::string TemplateName(const std::vector<std::string>& options) {
    std::string name = "plenmor_init_v" + std::to_string(db::kAccountVersion);
    bool dated = false;
    for (const auto& option : options) {
        dated = dated || option == "--date";
        name += "_" + option;
    }
    if (!dated) name += "_" + suite::SystemClock().Today();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') c = '_';
    return name;
}

void RunInit(const std::string& plenmor, const std::string& folder, const std::string& server,
             const std::vector<std::string>& options) {
    std::vector<std::string> args = {plenmor, "init", folder, "--server", server};
    args.insert(args.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("cannot start " + plenmor);
    if (child == 0) {
        dup2(STDERR_FILENO, STDOUT_FILENO);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("plenmor init failed for the template");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: server_test_account PLENMOR DIR DATABASE [init options]\n";
        return 2;
    }
    const std::string plenmor = argv[1], folder = argv[2], database = argv[3];
    const std::vector<std::string> options(argv + 4, argv + argc);
    try {
        const std::string server = testsupport::TestServer();
        if (server.empty()) throw std::runtime_error("PLENMOR_TEST_SERVER_FILE names no server");
        testsupport::CopyServerTemplate(server, TemplateName(options), database, [&](const std::string& buildServer) {
            const std::string scratch = folder + "-template";
            std::filesystem::remove_all(scratch);
            try {
                RunInit(plenmor, scratch, buildServer, options);
            } catch (...) {
                std::filesystem::remove_all(scratch);
                throw;
            }
            std::filesystem::remove_all(scratch);
        });
        testsupport::WriteServerAccountFolder(folder, testsupport::ServerTestAccountText(server, database));
    } catch (const std::exception& e) {
        std::cerr << "server_test_account: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
