#include "support/server_template.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "suite/db/account_folder.h"
#include "suite/db/database.h"
#include "suite/db/sql_text.h"

namespace testsupport {
namespace {

bool DatabaseExists(suite::Connection& maintenance, const std::string& name) {
    return maintenance.Scalar("SELECT 1 FROM pg_database WHERE datname = " + suite::QuoteSql(name)).has_value();
}

// A template must have no session: the build's connections (kept idle by this process for reuse)
// are ended, and no one may connect to it later.
void SealTemplate(suite::Connection& maintenance, const std::string& built, const std::string& templateName) {
    maintenance.ExecuteScript("ALTER DATABASE " + built + " WITH ALLOW_CONNECTIONS false");
    maintenance.Query("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = " +
                      suite::QuoteSql(built));
    // Waits (a few seconds at most) for the ended sessions to be gone.
    maintenance.ExecuteScript("ALTER DATABASE " + built + " RENAME TO " + templateName);
}

void BuildTemplate(suite::Connection& maintenance, const std::string& server, const std::string& templateName,
                   const std::function<void(const std::string&)>& build) {
    // A build that died half-way left its database under this name.
    const std::string built = templateName + "_build";
    maintenance.ExecuteScript("DROP DATABASE IF EXISTS " + built + " WITH (FORCE)");
    maintenance.ExecuteScript("CREATE DATABASE " + built);
    try {
        build(suite::ServerTextForDatabase(server, built));
        SealTemplate(maintenance, built, templateName);
    } catch (...) {
        maintenance.ExecuteScript("DROP DATABASE IF EXISTS " + built + " WITH (FORCE)");
        throw;
    }
}

}  // namespace

std::string TestServer() {
    const char* file = std::getenv("PLENMOR_TEST_SERVER_FILE");
    if (!file || !*file) return {};
    std::ifstream in(file);
    std::string url;
    if (!std::getline(in, url) || url.empty()) throw std::runtime_error(std::string("no test server in ") + file);
    return url;
}

void CopyServerTemplate(const std::string& server, const std::string& templateName, const std::string& database,
                        const std::function<void(const std::string& buildServer)>& build) {
    suite::Connection maintenance;
    maintenance.Open("server=" + server);
    // Another test program may be building the template: waited for as long as that takes.
    maintenance.SetBusyTimeout(30 * 60 * 1000);
    if (!DatabaseExists(maintenance, templateName)) {
        const std::string key = "hashtext(" + suite::QuoteSql(templateName) + ")";
        maintenance.Query("SELECT pg_advisory_lock(" + key + ")");
        try {
            if (!DatabaseExists(maintenance, templateName)) BuildTemplate(maintenance, server, templateName, build);
        } catch (...) {
            maintenance.Query("SELECT pg_advisory_unlock(" + key + ")");
            throw;
        }
        maintenance.Query("SELECT pg_advisory_unlock(" + key + ")");
    }
    // Copying the files was never slower than writing the copy through the log, and up to twice
    // as fast with eight copies at once on a loaded machine: the cluster does not sync.
    maintenance.ExecuteScript("CREATE DATABASE " + database + " TEMPLATE " + templateName + " STRATEGY FILE_COPY");
}

suite::ConnectionText ServerTestAccountText(const std::string& server, const std::string& database) {
    suite::ConnectionText text;
    text.server = suite::ServerTextForDatabase(server, database);
    text.accId = "001";
    return text;
}

void WriteServerAccountFolder(const std::string& folder, const suite::ConnectionText& text) {
    std::filesystem::create_directories(folder);
    std::string err;
    if (!suite::WriteAccountServerFile(folder, text, err)) throw std::runtime_error(err);
}

}  // namespace testsupport
