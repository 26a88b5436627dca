// A fresh set of account files in a temporary folder with the suite's tables (and, on request,
// the module's), and session settings for simulated work stations on it.
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "db/schema.h"
#include "suite/db/database.h"
#include "suite/services/function_rights.h"
#include "suite/base/session.h"
#include "suite/db/suite_schema.h"

namespace suitetest {

class SuiteAccount {
public:
    explicit SuiteAccount(bool withModuleObjects = false) {
        static std::atomic<int> counter{0};
        folder_ = std::filesystem::temp_directory_path() /
                  ("plenmor-suite-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        db_.Open(ConnectionText(), true);
        if (withModuleObjects)
            db::CreateSchema(db_);
        else
            suite::CreateSuiteSchema(db_);
    }
    ~SuiteAccount() {
        db_.Close();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    SuiteAccount(const SuiteAccount&) = delete;
    SuiteAccount& operator=(const SuiteAccount&) = delete;

    std::string ConnectionText() const { return suite::ConnectionText::ForFolder(folder_.string(), "001").ToString(); }
    suite::Connection& Db() { return db_; }
    const std::filesystem::path& Folder() const { return folder_; }

    // The user is registered as an administrator: every function is his.
    suite::SessionConfig Station(const std::string& station, const std::string& user = "demo") {
        suite::RegisterUser(db_, user, "用户" + user, true);
        suite::SessionConfig s;
        s.accountId = "001";
        s.accountName = "演示账套";
        s.year = "2024";
        s.businessDate = "2024-03-15";
        s.userId = user;
        s.userName = "用户" + user;
        s.stationName = station;
        s.connectionText = ConnectionText();
        return s;
    }

    long long Count(const std::string& sql, const suite::Params& params = {}) {
        auto v = db_.Scalar(sql, params);
        return v ? v->Int() : 0;
    }

private:
    std::filesystem::path folder_;
    suite::Connection db_;
};

}  // namespace suitetest
