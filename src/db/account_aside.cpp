/*
 * Sets aside a copy of an account's database files before an upgrade. CopyFilesAside first clears
 * half-made copies, then writes each database into a folder with a temporary suffix, flushes files
 * and folder, renames the folder to its final name and flushes the parent. UpgradeLock keeps other
 * upgrades of the same account waiting, and must be held around the copy, since the clearing step
 * would otherwise delete a copy still being written by another process.
 */
#include "db/account_aside.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>
#include <vector>

#include "suite/base/error.h"
#include "suite/base/write_failure.h"

namespace db {
namespace {

namespace fs = std::filesystem;

// Used both to name new copies and to recognise old ones in IsAsideName; a changed prefix would
// leave existing copies unrecognised.
const std::string kAsidePrefix = "before-upgrade-from-version-";
const std::string kIncomplete = ".incomplete";

// A function-local static exists from its first use, whatever the order in which other files'
// globals are set up.
std::function<void(int)>& Hook() {
    static std::function<void(int)> hook;
    return hook;
}

void Reached(int filesWritten) {
    if (Hook()) Hook()(filesWritten);
}

std::string Cause(int error, const fs::path& folder) { return suite::WriteFailureWords(error, folder.filename().string()); }

// The schema and the file name of each database file of the account.
std::vector<std::pair<std::string, fs::path>> AccountFiles(const suite::ConnectionText& parts) {
    // Only the file name is kept, because all copies lie side by side in one folder; a schema
    // without a file is skipped.
    std::vector<std::pair<std::string, fs::path>> files;
    const std::pair<std::string, std::string> all[] = {{"main", parts.account},
                                                        {"hxsystem", parts.system},
                                                        {"q9workflow", parts.workflow},
                                                        {parts.MetaSchema(), parts.meta}};
    for (const auto& [schema, file] : all)
        if (!file.empty()) files.emplace_back(schema, fs::path(file).filename());
    return files;
}

// "before-upgrade-from-version-3", "…-3-2": a name this program gives a copy.
bool IsAsideName(const std::string& name) {
    if (name.rfind(kAsidePrefix, 0) != 0) return false;
    const std::string rest = name.substr(kAsidePrefix.size());
    // True just after a digit, so each dash needs a number before it and the name must end in one:
    // "3-2" passes, while "", "3-" and "3--2" fail.
    bool digit = false;
    for (char c : rest) {
        if (c >= '0' && c <= '9') digit = true;
        else if (c != '-' || !digit) return false;
        else digit = false;
    }
    return digit;
}

bool StartsAsDatabase(const fs::path& file) {
    // The array is 16 bytes with its closing zero, as long as the header SQLite writes; a shorter
    // file fails the read and is no database.
    static const char kHeader[] = "SQLite format 3";
    char head[sizeof kHeader] = {};
    std::ifstream in(file, std::ios::binary);
    return in.read(head, sizeof head) && std::memcmp(head, kHeader, sizeof kHeader) == 0;
}

// Every file there, each a database, and no journal of a write that never ended.
bool WholeCopy(const fs::path& folder, const std::vector<std::pair<std::string, fs::path>>& files) {
    std::error_code ec;
    for (const auto& [schema, name] : files) {
        const fs::path file = folder / name;
        if (!fs::is_regular_file(file, ec) || !StartsAsDatabase(file)) return false;
        if (fs::exists(fs::path(file.string() + "-journal"), ec)) return false;
    }
    return true;
}

void Flush(const fs::path& path, bool folder) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | (folder ? O_DIRECTORY : 0));
    if (fd < 0 || fsync(fd) != 0) {
        // Kept before close, which may change errno.
        const int error = errno;
        if (fd >= 0) close(fd);
        throw suite::Error(-1, "账套升级前的备份不能写入磁盘 " + path.string() + ": " + Cause(error, path.parent_path()));
    }
    close(fd);
}

void RemoveHalfCopies(const fs::path& home, const std::vector<std::pair<std::string, fs::path>>& files) {
    std::error_code ec;
    // Collected first and deleted after the walk, so the folder is not changed under its own
    // iterator.
    std::vector<fs::path> half;
    for (fs::directory_iterator it(home, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!it->is_directory(ec)) continue;
        // A temporary folder goes even if its files look whole: it was never renamed, so nothing
        // shows that its flushes finished.
        const bool temporary = name.size() > kIncomplete.size() &&
                               name.compare(name.size() - kIncomplete.size(), kIncomplete.size(), kIncomplete) == 0 &&
                               IsAsideName(name.substr(0, name.size() - kIncomplete.size()));
        if (temporary || (IsAsideName(name) && !WholeCopy(it->path(), files))) half.push_back(it->path());
    }
    for (const fs::path& folder : half) {
        fs::remove_all(folder, ec);
        if (ec)
            throw suite::Error(-1, "不能删除未完成的账套备份 " + folder.string() + ": " + ec.message() +
                                       " (请删除它后再打开账套)");
    }
}

}  // namespace

UpgradeLock::UpgradeLock(const suite::ConnectionText& parts) {
    const std::string file = parts.account + ".upgrade-lock";
    // The file is left in place after use; deleting it could let two processes lock different
    // files under one path.
    fd_ = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) throw suite::Error(-1, "账套升级不能建立锁文件 " + file + ": " + Cause(errno, fs::path(file).parent_path()));
    int rc;
    // A signal can interrupt the wait for the lock; only then is it tried again.
    while ((rc = flock(fd_, LOCK_EX)) != 0 && errno == EINTR) {
    }
    if (rc != 0) {
        // The destructor does not run when a constructor throws, so the descriptor is closed here.
        const int error = errno;
        close(fd_);
        throw suite::Error(-1, "账套升级不能锁定 " + file + ": " + Cause(error, fs::path(file).parent_path()));
    }
}

UpgradeLock::~UpgradeLock() {
    if (fd_ >= 0) close(fd_);  // closing frees the lock
}

std::string CopyFilesAside(suite::Connection& conn, int from) {
    const suite::ConnectionText& parts = conn.Parts();
    const fs::path home = fs::path(parts.account).parent_path();
    const auto files = AccountFiles(parts);
    RemoveHalfCopies(home, files);

    const std::string base = kAsidePrefix + std::to_string(from);
    fs::path aside = home / base;
    std::error_code ec;
    // With "…-3" and "…-3-2" already there, the new copy becomes "…-3-3".
    for (int n = 2; fs::exists(aside, ec); ++n) aside = home / (base + "-" + std::to_string(n));
    const fs::path temporary = aside.string() + kIncomplete;
    fs::create_directories(temporary, ec);
    if (ec) throw suite::Error(-1, "账套升级前不能建立备份目录 " + temporary.string() + ": " + Cause(ec.value(), home));
    try {
        {
            // Each file as one consistent file, the write-ahead log included.
            suite::FileEngineStatements own(conn);
            int written = 0;
            for (const auto& [schema, name] : files) {
                // Tells the count before this file is written: four files give 0, 1, 2, 3 here,
                // and the 4 comes after the flushes.
                Reached(written++);
                // A schema name cannot be a bound parameter, so it is joined into the text; the
                // target path is bound.
                conn.Execute("VACUUM " + schema + " INTO ?", {(temporary / name).string()});
            }
        }
        // Contents reach the disk before the rename, or a power cut could leave the final name
        // over missing data.
        for (const auto& [schema, name] : files) Flush(temporary / name, false);
        Flush(temporary, true);
        Reached(static_cast<int>(files.size()));
        fs::rename(temporary, aside, ec);
        if (ec) throw suite::Error(-1, "账套升级前的备份不能改名为 " + aside.string() + ": " + Cause(ec.value(), home));
    } catch (...) {
        // What was copied gives the room back at once (a full disk is the likeliest cause).
        fs::remove_all(temporary, ec);
        // The cleanup reports through ec instead of throwing, so the first error is the one passed
        // on.
        throw;
    }
    // Makes the rename itself last; a failure here still throws, but leaves the finished copy
    // standing.
    Flush(home, true);
    return aside.string();
}

void SetCopyAsideHook(std::function<void(int filesWritten)> hook) { Hook() = std::move(hook); }

}  // namespace db
