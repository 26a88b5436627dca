// Folders a write fails in as it fails on a person's machine, also when the tests run as root:
// one without the right to write (its mode, with root's override of modes dropped from the calling
// thread while it lives) and one on a small disk that fills up (a tmpfs mounted over it where the
// process may mount; elsewhere it says so and the test skips).
#pragma once

#include <filesystem>
#include <string>

namespace testsupport {

class FolderWithoutWriteRight {
public:
    explicit FolderWithoutWriteRight(std::filesystem::path folder);
    ~FolderWithoutWriteRight();
    FolderWithoutWriteRight(const FolderWithoutWriteRight&) = delete;
    FolderWithoutWriteRight& operator=(const FolderWithoutWriteRight&) = delete;

private:
    std::filesystem::path folder_;
    bool dropped_ = false;
};

class SmallDisk {
public:
    // A disk of `bytes` mounted on the folder (made when missing).
    SmallDisk(std::filesystem::path folder, size_t bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    // Empty when mounted; else why not.
    const std::string& Unavailable() const { return unavailable_; }
    // Fills what is left of it with one file of its own.
    void Fill() const;

private:
    std::filesystem::path folder_;
    std::string unavailable_;
};

// The names in a folder, sorted; hidden ones too.
std::string NamesIn(const std::filesystem::path& folder);

}  // namespace testsupport
