/*
 * Creates a new account, either as four database files in a folder or inside an existing server
 * database, and fills both kinds through the same FillAccount. Each entry point checks the folder
 * and the year, makes the folder, opens a connection and runs the whole fill in one transaction.
 * Refusals and failures come back as false with a sentence in `err`, and a std::exception thrown
 * while opening or filling is turned into such a sentence. The check for existing files must come
 * before the opening, because a failed file set-up deletes all four paths.
 */
#include "db/account_setup.h"

#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

#include "db/account_upgrade.h"
#include "db/default_layouts.h"
#include "db/schema.h"
#include "db/setup_rows.h"
#include "suite/db/account_folder.h"
#include "suite/db/database.h"
#include "suite/db/server_schema.h"

namespace db {
namespace {

namespace fs = std::filesystem;

constexpr const char* kAccountId = "001";

std::vector<std::string> DatabaseFiles(const suite::ConnectionText& text) {
    return {text.account, text.system, text.workflow, text.meta};
}

// Removes the files a failed set-up created, with SQLite's companions.
void RemoveFiles(const std::vector<std::string>& files) {
    std::error_code ec;
    // With an error code, fs::remove does not throw: a companion that was never made is no error,
    // and a file that cannot be deleted does not keep the others from being tried.
    for (const auto& f : files)
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(f + suffix, ec);
}

// The schema and the rows of a new account, inside one transaction of `conn`.
void FillAccount(suite::Connection& conn, bool empty, int year) {
    conn.BeginTrans();
    CreateSchema(conn);
    setup_detail::InsertAccountRows(conn, kAccountId, year);
    // Recording the program's own version makes the first opening skip the upgrade steps, which
    // UpgradeAccount runs only for a lower version.
    RecordAccountVersion(conn, kAccountVersion);
    setup_detail::InsertCardTemplates(conn);
    setup_detail::InsertModuleRoles(conn);
    setup_detail::DefinePlanFlow(conn, kAccountId, year);
    if (!empty) {
        setup_detail::InsertDemoCompany(conn, year);
        setup_detail::InsertDemoRoad(conn);
        setup_detail::InsertDemoUsers(conn);
    }
    SeedDefaultLayouts(conn);
    conn.CommitTrans();
}

void RollBackQuietly(suite::Connection& conn) {
    try {
        if (conn.InTransaction()) conn.RollbackTrans();
    } catch (const std::exception&) {
        // What is left of the account is removed by the caller whatever state the transaction is in.
    }
    conn.Close();
}

bool CheckFolderAndYear(const std::string& folder, int year, std::string& err) {
    if (folder.empty()) {
        err = "账套目录不能为空";
        return false;
    }
    if (std::string refusal = suite::NewAccountFolderRefusal(folder); !refusal.empty()) {
        err = refusal;
        return false;
    }
    if (year < 1900 || year > 9999) {
        err = "账套年度错误: " + std::to_string(year);
        return false;
    }
    return true;
}

bool MakeFolder(const std::string& folder, std::string& err) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!ec) return true;
    err = "不能建立账套目录 " + folder + ": " + ec.message();
    return false;
}

}  // namespace

int CurrentYear() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900, so 2024 arrives here as 124.
    return local.tm_year + 1900;
}

bool InitAccount(const std::string& folder, bool empty, std::string& err) {
    return InitAccount(folder, empty, CurrentYear(), err);
}

bool InitAccount(const std::string& folder, bool empty, int year, std::string& err) {
    err.clear();
    if (!CheckFolderAndYear(folder, year, err)) return false;
    const suite::ConnectionText text = suite::ConnectionText::ForFolder(folder, kAccountId);
    const std::vector<std::string> files = DatabaseFiles(text);
    for (const auto& f : files) {
        std::error_code ec;
        // A path that cannot be examined counts as taken too. RemoveFiles deletes all four paths
        // after a failure, so none of them may have been there before this call.
        if (fs::exists(f, ec) || ec) {
            err = "账套已存在, 不能覆盖: " + f;
            return false;
        }
    }
    if (!MakeFolder(folder, err)) return false;

    suite::Connection conn;
    try {
        conn.Open(text.ToString(), true);
        FillAccount(conn, empty, year);
        conn.Close();
        return true;
    } catch (const std::exception& e) {
        err = std::string("账套建立失败: ") + e.what();
    }
    // The connection closes before the files are removed, since SQLite holds them open until then.
    RollBackQuietly(conn);
    RemoveFiles(files);
    return false;
}

bool InitServerAccount(const std::string& folder, const std::string& server, bool empty, std::string& err) {
    return InitServerAccount(folder, server, empty, CurrentYear(), err);
}

bool InitServerAccount(const std::string& folder, const std::string& server, bool empty, int year,
                       std::string& err) {
    err.clear();
    if (!CheckFolderAndYear(folder, year, err)) return false;
    if (suite::AccountFolderHoldsAccount(folder)) {
        err = "账套已存在, 不能覆盖: " + folder;
        return false;
    }
    if (!MakeFolder(folder, err)) return false;
    suite::ConnectionText text;
    text.server = server;
    text.accId = kAccountId;
    suite::Connection conn;
    try {
        conn.Open(text.ToString());  // refuses a text with a password in it
        if (suite::ServerHoldsAccount(conn)) {
            err = "服务器上的数据库已有账套, 不能覆盖";
            return false;
        }
        // The server rolls the whole set-up back when a step fails: nothing is left half-made.
        FillAccount(conn, empty, year);
        conn.Close();
    } catch (const std::exception& e) {
        err = std::string("账套建立失败: ") + e.what();
        RollBackQuietly(conn);
        return false;
    }
    // Written only after the commit, so a set-up that failed on the server leaves no
    // account.server naming an account that was never made.
    return suite::WriteAccountServerFile(folder, text, err);
}

}  // namespace db
