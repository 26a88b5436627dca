// A fresh account in a temporary folder, with the schema and the rows a new account has. In the
// server runs of the suite (PLENMOR_TEST_SERVER_FILE set) the account lives in a database of its
// own on the throwaway cluster, dropped with the account.
#pragma once

#include <filesystem>
#include <string>

#include "suite/db/database.h"

namespace testsupport {

class TempAccount {
public:
    explicit TempAccount(bool withDemoCompany = false);
    ~TempAccount();
    TempAccount(const TempAccount&) = delete;
    TempAccount& operator=(const TempAccount&) = delete;

    const std::filesystem::path& Folder() const { return folder_; }
    std::string ConnectionText() const;
    // A connection of the test's own, for arranging and checking rows.
    suite::Connection& Db();

private:
    std::filesystem::path folder_;
    std::string server_, database_;
    suite::Connection db_;
};

}  // namespace testsupport
