#include "db/account_setup.h"

#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

#include "db/default_layouts.h"
#include "db/schema.h"
#include "db/setup_rows.h"
#include "suite/database.h"

namespace db {
namespace {

namespace fs = std::filesystem;

constexpr const char* kAccountId = "001";

int CurrentYear() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_year + 1900;
}

std::vector<std::string> DatabaseFiles(const suite::ConnectionText& text) {
    return {text.account, text.system, text.workflow, text.meta};
}

// Removes the files a failed set-up created, with SQLite's companions.
void RemoveFiles(const std::vector<std::string>& files) {
    std::error_code ec;
    for (const auto& f : files)
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(f + suffix, ec);
}

}  // namespace

bool InitAccount(const std::string& folder, bool empty, std::string& err) {
    return InitAccount(folder, empty, CurrentYear(), err);
}

bool InitAccount(const std::string& folder, bool empty, int year, std::string& err) {
    err.clear();
    if (folder.empty()) {
        err = "账套目录不能为空";
        return false;
    }
    if (year < 1900 || year > 9999) {
        err = "账套年度错误: " + std::to_string(year);
        return false;
    }
    const suite::ConnectionText text = suite::ConnectionText::ForFolder(folder, kAccountId);
    const std::vector<std::string> files = DatabaseFiles(text);
    for (const auto& f : files) {
        std::error_code ec;
        if (fs::exists(f, ec) || ec) {
            err = "账套已存在, 不能覆盖: " + f;
            return false;
        }
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        err = "不能建立账套目录 " + folder + ": " + ec.message();
        return false;
    }

    suite::Connection conn;
    try {
        conn.Open(text.ToString(), true);
        conn.BeginTrans();
        CreateSchema(conn);
        setup_detail::InsertAccountRows(conn, kAccountId, year);
        setup_detail::InsertCardTemplates(conn);
        if (!empty) {
            setup_detail::InsertDemoCompany(conn, year);
            setup_detail::InsertDemoRoad(conn, kAccountId, year);
            setup_detail::InsertDemoUsers(conn);
        }
        SeedDefaultLayouts(conn);
        conn.CommitTrans();
        conn.Close();
        return true;
    } catch (const std::exception& e) {
        err = std::string("账套建立失败: ") + e.what();
    }
    try {
        if (conn.InTransaction()) conn.RollbackTrans();
    } catch (const std::exception&) {
        // The files are removed below whatever state the transaction is in.
    }
    conn.Close();
    RemoveFiles(files);
    return false;
}

}  // namespace db
