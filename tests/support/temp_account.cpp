#include "support/temp_account.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

#include "db/account_setup.h"
#include "suite/account_folder.h"

namespace testsupport {
namespace {

// The server text of the throwaway cluster the server runs of the suite start (a file named by
// PLENMOR_TEST_SERVER_FILE); empty for the embedded engine.
std::string TestServer() {
    const char* file = std::getenv("PLENMOR_TEST_SERVER_FILE");
    if (!file || !*file) return {};
    std::ifstream in(file);
    std::string url;
    if (!std::getline(in, url) || url.empty()) throw std::runtime_error(std::string("no test server in ") + file);
    return url;
}

}  // namespace

TempAccount::TempAccount(bool withDemoCompany) {
    static std::atomic<int> counter{0};
    const std::string id = std::to_string(getpid()) + "_" + std::to_string(counter++);
    folder_ = std::filesystem::temp_directory_path() / ("plenmor-test-" + id);
    std::filesystem::remove_all(folder_);
    std::string err;
    server_ = TestServer();
    if (server_.empty()) {
        if (!db::InitAccount(folder_.string(), !withDemoCompany, err)) throw std::runtime_error(err);
        return;
    }
    database_ = "plenmor_test_" + id;
    suite::Connection maintenance;
    maintenance.Open("server=" + server_);
    maintenance.ExecuteScript("CREATE DATABASE " + database_);
    if (!db::InitServerAccount(folder_.string(), suite::ServerTextForDatabase(server_, database_), !withDemoCompany, err))
        throw std::runtime_error(err);
}

TempAccount::~TempAccount() {
    db_.Close();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
    if (database_.empty()) return;
    try {
        suite::Connection maintenance;
        maintenance.Open("server=" + server_);
        maintenance.ExecuteScript("DROP DATABASE IF EXISTS " + database_ + " WITH (FORCE)");
    } catch (const std::exception&) {
        // The cluster is thrown away after the run anyway.
    }
}

std::string TempAccount::ConnectionText() const {
    if (!database_.empty()) {
        suite::ConnectionText text;
        text.server = suite::ServerTextForDatabase(server_, database_);
        text.accId = "001";
        return text.ToString();
    }
    return suite::ConnectionText::ForFolder(folder_.string(), "001").ToString();
}

suite::Connection& TempAccount::Db() {
    if (!db_.IsOpen()) db_.Open(ConnectionText());
    return db_;
}

}  // namespace testsupport
