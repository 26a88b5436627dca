#include "support/temp_account.h"

#include <atomic>
#include <stdexcept>
#include <unistd.h>

#include "db/account_setup.h"

namespace testsupport {

TempAccount::TempAccount(bool withDemoCompany) {
    static std::atomic<int> counter{0};
    folder_ = std::filesystem::temp_directory_path() /
              ("plenmor-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(folder_);
    std::string err;
    if (!db::InitAccount(folder_.string(), !withDemoCompany, err)) throw std::runtime_error(err);
}

TempAccount::~TempAccount() {
    db_.Close();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
}

std::string TempAccount::ConnectionText() const {
    return suite::ConnectionText::ForFolder(folder_.string(), "001").ToString();
}

suite::Connection& TempAccount::Db() {
    if (!db_.IsOpen()) db_.Open(ConnectionText());
    return db_;
}

}  // namespace testsupport
