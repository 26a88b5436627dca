// Every file written for a person (a print, a preview, an export, the print control's files) is
// whole or absent: it is written under a temporary name in its own folder and renamed to its name
// once complete, so that no half-written or empty file ever stands under an output's name. A
// failure removes what was written and says, in the person's words, which file failed and why.
#pragma once

#include <filesystem>
#include <string>

namespace suite {

// The error number outputs raise (suite::Error), the number of a path or file access error.
inline constexpr int kOutputFailed = 75;

class OutputFile {
public:
    // `path`: the output's own name; nothing is created until the caller writes `Temporary()`.
    explicit OutputFile(std::filesystem::path path);
    // Removes the temporary file unless it was kept.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // Where the output is written: a hidden name beside `Path()`, of this process alone.
    const std::filesystem::path& Temporary() const { return temporary_; }

    // The written temporary file, on disk, under the output's name; throws suite::Error
    // (`kOutputFailed`, `OutputFailure`) when it cannot be, with the temporary file removed, or
    // saying that the temporary file was taken away while it was written.
    void Keep();
    // Removes the temporary file and throws the failure of `error` (an errno value; 0 when the
    // writer kept none, which is then found from the folder).
    [[noreturn]] void Fail(int error);

private:
    std::filesystem::path path_;
    std::filesystem::path temporary_;
    bool kept_ = false;
};

// Removes from `folder` the temporary output files whose writer is gone (a process of this station
// killed while it wrote); those of a process that still runs stay, and those of other stations
// (other machines, other PID namespaces) until they are older than kTemporaryOutputLifetime. Each
// output does so for its own folder.
void RemoveLeftTemporaries(const std::filesystem::path& folder);

// "无法写入文件 output/list-export-0001.xlsx: 磁盘已满, 请腾出磁盘空间后再试": the file named inside
// its folder, the cause in words for the errno values a person can act on.
std::string OutputFailure(const std::filesystem::path& path, int error);

// The cause of a failed write into `folder` when the writing library kept no errno (or one that
// says nothing, such as EIO): ENOSPC when the folder's disk has no room left, what the kernel says
// of a write into the folder (EACCES, EROFS, ENOENT), else `error` as it is.
int CauseOfWriteFailure(const std::filesystem::path& folder, int error);

// Writes the text whole as the file `path`; throws suite::Error as `OutputFile::Keep` does.
void WriteTextFile(const std::filesystem::path& path, const std::string& text);

}  // namespace suite
