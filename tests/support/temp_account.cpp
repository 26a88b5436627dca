/*
 * Gives one test an account to itself and removes it afterwards. The test server's text decides
 * the kind: without one the account is set up in the folder, with one a template database is
 * copied and the folder only gets what leads to it. An empty database_ marks the embedded kind,
 * and the destructor and the connection text go by that.
 */
#include "support/temp_account.h"

#include <atomic>
#include <stdexcept>
#include <unistd.h>

#include "db/account_setup.h"
#include "suite/db/account_folder.h"
#include "db/account_upgrade.h"
#include "support/server_template.h"

namespace testsupport {

TempAccount::TempAccount(bool withDemoCompany) {
    static std::atomic<int> counter{0};
    // The process id separates parallel test programs, the counter the accounts within one:
    // process 4711 names its second account "4711_1".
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
    // Read once, so that the template's name and the rows set up in it agree on the year.
    const int year = db::CurrentYear();
    // Named by the account version too: branches of other versions share the cluster.
    const std::string templateName = std::string("plenmor_template_") + (withDemoCompany ? "demo_" : "empty_") +
                                     std::to_string(year) + "_v" + std::to_string(db::kAccountVersion);
    // Runs only when the template is missing. The set-up's folder is scratch, removed before a
    // failure is thrown.
    CopyServerTemplate(server_, templateName, database_, [&](const std::string& buildServer) {
        const std::filesystem::path scratch = folder_.string() + "-template";
        std::filesystem::remove_all(scratch);
        const bool made = db::InitServerAccount(scratch.string(), buildServer, !withDemoCompany, year, err);
        std::filesystem::remove_all(scratch);
        if (!made) throw std::runtime_error(err);
    });
    WriteServerAccountFolder(folder_.string(), ServerTestAccountText(server_, database_));
}

TempAccount::~TempAccount() {
    // Closed before its files or database go. Nothing below may throw out of the destructor, hence
    // the error code and the catch.
    db_.Close();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
    if (database_.empty()) return;
    try {
        suite::Connection maintenance;
        // A session cannot drop the database it is connected to; FORCE ends sessions still open on
        // it.
        maintenance.Open("server=" + server_);
        maintenance.ExecuteScript("DROP DATABASE IF EXISTS " + database_ + " WITH (FORCE)");
    } catch (const std::exception&) {
        // The cluster is thrown away after the run anyway.
    }
}

std::string TempAccount::ConnectionText() const {
    if (!database_.empty()) return ServerTestAccountText(server_, database_).ToString();
    return suite::ConnectionText::ForFolder(folder_.string(), "001").ToString();
}

suite::Connection& TempAccount::Db() {
    if (!db_.IsOpen()) db_.Open(ConnectionText());
    return db_;
}

}  // namespace testsupport
