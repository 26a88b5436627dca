// Opening a connection: the server reached, or the account's files checked, opened and attached
// (database.h).
#include "suite/db/database.h"
#include "suite/db/database_on_server.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <mutex>

#include "suite/base/heap_policy.h"
#include "suite/db/page_memory.h"
#include "suite/db/pg_session.h"

namespace suite {
namespace {

constexpr int kBusyTimeoutMs = 10000;
// Page cache of the account database in KiB: the balance reads a large account several times
// over, and the default 2 MB cache sends most of those reads back to the file.
constexpr int kPageCacheKib = 32768;
// A connection is used by one thread at a time, so the engine needs no lock of its own around
// every call; nor does it keep counts of its memory. Both locks cost a fifth of a large read.
void ConfigureEngineOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        sqlite3_config(SQLITE_CONFIG_MULTITHREAD);
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        KeepEnginePagesTogether();
    });
}

// Why a database file cannot be used, or empty text when it can. Only the file's entry is read:
// a descriptor of our own on a database file this process has open would drop the process's
// locks on it when closed, and another station could then write under a read. A file that is no
// database fails at its first read by the engine instead.
std::string UnusableFileCause(const std::string& file) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::file_status status = fs::status(file, ec);
    if (!fs::exists(status)) return "不存在";
    if (!fs::is_regular_file(status)) return "不是文件";
    if (fs::file_size(file, ec) == 0 || ec) return "为空";
    return {};
}

// The folder that holds an account's file, as the person named it ("." for a bare file name).
std::string FolderOf(const std::string& file) {
    std::string folder = std::filesystem::path(file).parent_path().string();
    return folder.empty() ? "." : folder;
}

// The engine makes its log and shared-memory files beside each database: an account whose folder
// this process may not write (its permissions, or a read-only mount) cannot be used at all. Asked
// for the process's effective user, as the engine's own attempt would be.
bool FolderWritable(const std::string& folder) {
    return faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

}  // namespace

// One database of the account, with the schema it is attached as (empty: the main database).
struct Connection::DatabaseFile {
    const std::string* file;
    const char* role;
    std::string schema;
};

void Connection::Open(const std::string& connectionText, bool create) {
    KeepFreedMemory();
    Close();
    text_ = connectionText;
    parts_ = ConnectionText::Parse(connectionText);
    busyTimeoutMs_ = kBusyTimeoutMs;
    if (parts_.IsServer()) {
        OpenOnServer();
        return;
    }
    const std::vector<DatabaseFile> files = {{&parts_.account, "账套数据库", ""},
                                             {&parts_.system, "系统数据库", "hxsystem"},
                                             {&parts_.workflow, "工作流数据库", "q9workflow"},
                                             {&parts_.meta, "元数据库", parts_.MetaSchema()}};
    CheckDatabaseFiles(files, create);
    OpenEngineFile(create);
    AttachDatabases(files);
}

// The server is reached now, so that an account it cannot serve is refused at its opening.
void Connection::OpenOnServer() {
    onServer_ = true;
    try {
        OnServer([](PgSession&) {});
    } catch (const DbError&) {
        onServer_ = false;
        throw;
    }
}

// Files that are missing, empty or no file, and folders this process may not write, are refused
// before the engine makes anything of them.
void Connection::CheckDatabaseFiles(const std::vector<DatabaseFile>& files, bool create) {
    for (const DatabaseFile& f : files) {
        if (f.file->empty()) continue;
        std::string cause = create ? std::string() : UnusableFileCause(*f.file);
        if (!cause.empty()) {
            lastError_ = std::string(f.role) + "文件 " + *f.file + " " + cause;
            throw DbError(SQLITE_CANTOPEN, lastError_);
        }
        // A folder still to be made is the engine's to refuse, with its own words.
        const std::string folder = FolderOf(*f.file);
        std::error_code ec;
        if ((!create || std::filesystem::exists(folder, ec)) && !FolderWritable(folder)) {
            lastError_ = "账套文件夹不可写: " + folder;
            throw DbError(SQLITE_CANTOPEN, lastError_);
        }
    }
}

void Connection::OpenEngineFile(bool create) {
    ConfigureEngineOnce();
    int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    int rc = sqlite3_open_v2(parts_.account.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        std::string msg = db_ ? sqlite3_errmsg(db_) : "cannot open";
        if (db_) sqlite3_close_v2(db_);
        db_ = nullptr;
        lastError_ = "无法打开账套数据库: " + msg;
        throw DbError(rc, lastError_);
    }
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    sqlite3_extended_result_codes(db_, 1);
    AddRowsInEngineFunction();
    writers_.Open(parts_.account);
}

void Connection::AttachDatabases(const std::vector<DatabaseFile>& files) {
    const DatabaseFile* reading = &files[0];
    try {
        FileEngineStatements settings(*this);
        ExecuteScript("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA cache_size=-" +
                      std::to_string(kPageCacheKib) + ";");
        for (const DatabaseFile& f : files) {
            if (f.schema.empty() || f.file->empty()) continue;
            reading = &f;
            Execute("ATTACH DATABASE ? AS " + QuoteIdent(f.schema), {*f.file});
            ExecuteScript("PRAGMA " + QuoteIdent(f.schema) + ".journal_mode=WAL;");
        }
    } catch (const DbError& e) {
        // A damaged file fails here, at its first read, and a full disk when the engine's log
        // and shared-memory files are made: name the file rather than SQLite's words only.
        std::string message = e.what();
        if ((e.Number() & 0xff) == SQLITE_NOTADB || (e.Number() & 0xff) == SQLITE_CORRUPT)
            message = std::string(reading->role) + "文件 " + *reading->file + " 已损坏, 不是可用的数据库 (" + e.what() + ")";
        else if (e.IsDiskFull())
            message = "磁盘已满, 不能打开账套: " + *reading->file + ", 请腾出磁盘空间后再打开 (" +
                      (db_ ? sqlite3_errmsg(db_) : e.what()) + ")";
        Close();
        lastError_ = message;
        throw DbError(e.Number(), message);
    } catch (...) {
        Close();
        throw;
    }
}

std::unique_ptr<Connection> OpenConnection(const std::string& connectionText) {
    auto c = std::make_unique<Connection>();
    c->Open(connectionText);
    return c;
}

}  // namespace suite
