#include "suite/files/output_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <fstream>
#include <system_error>

#include "suite/base/error.h"
#include "suite/base/write_failure.h"
#include "suite/files/temporary_name.h"

namespace suite {
namespace {

std::filesystem::path FolderOf(const std::filesystem::path& path) {
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

// The file as a person finds it: inside its folder.
std::string Shown(const std::filesystem::path& path) {
    return (path.parent_path().filename() / path.filename()).string();
}

// Whether a temporary output file is surely left: this station's, of a process that is gone; or
// anyone's, untouched for longer than any output is written. A live process keeps its file (one of
// another user too, EPERM), and a pid taken again by another process keeps it until that one ends.
bool LeftBehind(const std::filesystem::directory_entry& file, const TemporaryWriter& writer, const std::string& station) {
    std::error_code ec;
    if (!file.is_regular_file(ec)) return false;
    if (!station.empty() && writer.station == station) {
        if (writer.pid == ::getpid()) return false;
        if (::kill(writer.pid, 0) != 0 && errno == ESRCH) return true;
    }
    const auto written = file.last_write_time(ec);
    return !ec && std::filesystem::file_time_type::clock::now() - written > kTemporaryOutputLifetime;
}

// A temporary file that vanished while it was written: another program took it away.
bool TemporaryTakenAway(const std::filesystem::path& temporary, int error) {
    std::error_code ec;
    return (error == 0 || error == ENOENT) && std::filesystem::is_directory(FolderOf(temporary), ec) &&
           !std::filesystem::exists(std::filesystem::symlink_status(temporary, ec));
}

}  // namespace

void RemoveLeftTemporaries(const std::filesystem::path& folder) {
    const std::string station = ThisStation();
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::optional<TemporaryWriter> writer = WriterOfTemporary(it->path().filename().string());
        std::error_code ignored;
        if (writer && LeftBehind(*it, *writer, station)) std::filesystem::remove(it->path(), ignored);
    }
}

std::string OutputFailure(const std::filesystem::path& path, int error) {
    return "无法写入文件 " + Shown(path) + ": " + WriteFailureWords(error, path.parent_path().filename().string());
}

int CauseOfWriteFailure(const std::filesystem::path& folder, int error) {
    switch (error) {
        case ENOSPC: case EDQUOT: case EFBIG: case EACCES: case EPERM: case EROFS: case ENOENT: case ENOTDIR:
        case ENAMETOOLONG:
            return error;
        default:
            break;
    }
    // A library that gave up on a write may have lost the errno on its way out; what the folder
    // shows now is the likeliest cause.
    struct statvfs disk {};
    if (::statvfs(folder.c_str(), &disk) == 0 && disk.f_bavail == 0) return ENOSPC;
    if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) return errno;
    return error;
}

OutputFile::OutputFile(std::filesystem::path path) : path_(std::move(path)) {
    // Made here, exclusively, so that the name is this writer's and a folder it may not write is
    // found before any library writes into it.
    static std::atomic<unsigned> counter{0};
    RemoveLeftTemporaries(FolderOf(path_));
    for (;;) {
        temporary_ = FolderOf(path_) / TemporaryOutputName(path_.filename().string(), ++counter);
        const int fd = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return;
        }
        if (errno != EEXIST) {
            kept_ = true;  // nothing was made
            throw Error(kOutputFailed, OutputFailure(path_, CauseOfWriteFailure(FolderOf(path_), errno)));
        }
    }
}

OutputFile::~OutputFile() {
    if (kept_) return;
    std::error_code ignored;
    std::filesystem::remove(temporary_, ignored);
}

void OutputFile::Keep() {
    // On disk before it takes the output's name: a machine that stops right after the rename
    // must not find an empty file under it.
    const int fd = ::open(temporary_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) Fail(errno);
    if (::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        Fail(error);
    }
    ::close(fd);
    if (::rename(temporary_.c_str(), path_.c_str()) != 0) Fail(errno);
    kept_ = true;
}

void OutputFile::Fail(int error) {
    // Found before the partial file is removed: a disk full is full with it.
    if (TemporaryTakenAway(temporary_, error)) {
        kept_ = true;
        throw Error(kOutputFailed, "无法写入文件 " + Shown(path_) + ": 写入中的临时文件被其他程序删除, 请再试一次");
    }
    const int cause = CauseOfWriteFailure(FolderOf(path_), error);
    std::error_code ignored;
    std::filesystem::remove(temporary_, ignored);
    kept_ = true;
    throw Error(kOutputFailed, OutputFailure(path_, cause));
}

void WriteTextFile(const std::filesystem::path& path, const std::string& text) {
    OutputFile file(path);
    {
        std::ofstream out(file.Temporary(), std::ios::binary | std::ios::trunc);
        errno = 0;
        if (out) out << text;
        if (out) out.close();
        if (!out) file.Fail(errno);
    }
    file.Keep();
}

}  // namespace suite
