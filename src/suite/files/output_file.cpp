#include "suite/files/output_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <fstream>
#include <system_error>

#include "suite/base/error.h"
#include "suite/base/write_failure.h"

namespace suite {
namespace {

std::filesystem::path FolderOf(const std::filesystem::path& path) {
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

// The file as a person finds it: inside its folder.
std::string Shown(const std::filesystem::path& path) {
    return (path.parent_path().filename() / path.filename()).string();
}

// The process id in the name of a temporary output file (".NAME.PID-N.part"), or 0 when the name
// is none.
pid_t WriterOfTemporary(const std::string& name) {
    if (name.size() < 2 || name[0] != '.' || !name.ends_with(".part")) return 0;
    const std::string_view stem(name.data(), name.size() - 5);
    const size_t dash = stem.rfind('-');
    const size_t dot = stem.rfind('.', dash);
    if (dash == std::string_view::npos || dot == std::string_view::npos || dot == 0) return 0;
    const std::string_view counter = stem.substr(dash + 1), pid = stem.substr(dot + 1, dash - dot - 1);
    auto digits = [](std::string_view text) { return !text.empty() && text.find_first_not_of("0123456789") == text.npos; };
    if (!digits(counter) || !digits(pid)) return 0;
    pid_t value = 0;
    const auto [end, error] = std::from_chars(pid.data(), pid.data() + pid.size(), value);
    return error == std::errc() && end == pid.data() + pid.size() && value > 0 ? value : 0;
}

}  // namespace

void RemoveLeftTemporaries(const std::filesystem::path& folder) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const pid_t writer = WriterOfTemporary(it->path().filename().string());
        // Only a writer that is gone: a live one (or one of another user, EPERM) may still write
        // it, and a pid taken again by another process keeps its file until that one ends too.
        if (writer == 0 || writer == ::getpid() || ::kill(writer, 0) == 0 || errno != ESRCH) continue;
        std::error_code ignored;
        if (it->is_regular_file(ignored)) std::filesystem::remove(it->path(), ignored);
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
        temporary_ = FolderOf(path_) / ("." + path_.filename().string() + "." + std::to_string(::getpid()) + "-" +
                                        std::to_string(++counter) + ".part");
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
