/*
 * Makes writes fail for as long as an object lives, either by a folder's mode or by a small tmpfs
 * mounted over it. Root ignores modes, so the first way also drops that capability from the
 * calling thread; the object must be destroyed on the same thread to restore it. A refused mount
 * is kept as a text instead of thrown.
 */
#include "support/unwritable_folder.h"

#include <linux/capability.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <vector>

namespace testsupport {
namespace {

// The calling thread's capabilities (the raw call: no library for them is installed).
bool Capabilities(__user_cap_data_struct (&data)[2], bool set) {
    // Process id 0 means the calling thread; version 3 fills two 32-bit words per set, hence the
    // array of two.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(set ? SYS_capset : SYS_capget, &header, data) == 0;
}

void OverrideOfModes(bool on) {
    __user_cap_data_struct data[2]{};
    if (!Capabilities(data, false)) return;
    const unsigned bit = 1u << CAP_DAC_OVERRIDE;
    // Only the effective set changes. The permitted set keeps the bit, without which it could not
    // be raised again.
    data[0].effective = on ? data[0].effective | bit : data[0].effective & ~bit;
    Capabilities(data, true);
}

}  // namespace

FolderWithoutWriteRight::FolderWithoutWriteRight(std::filesystem::path folder) : folder_(std::move(folder)) {
    std::filesystem::create_directories(folder_);
    ::chmod(folder_.c_str(), 0555);
    if (::geteuid() == 0) {
        OverrideOfModes(false);
        dropped_ = true;
    }
}

FolderWithoutWriteRight::~FolderWithoutWriteRight() {
    if (dropped_) OverrideOfModes(true);
    ::chmod(folder_.c_str(), 0755);
}

SmallDisk::SmallDisk(std::filesystem::path folder, size_t bytes) : folder_(std::move(folder)) {
    std::filesystem::create_directories(folder_);
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    if (::mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC, options.c_str()) != 0)
        unavailable_ = std::string("this process may not mount a small disk: ") + std::strerror(errno);
}

SmallDisk::~SmallDisk() {
    // Only a mount made here is undone; detaching works even while a file on it is open.
    if (unavailable_.empty()) ::umount2(folder_.c_str(), MNT_DETACH);
}

void SmallDisk::Fill() const {
    std::ofstream filler(folder_ / "filler", std::ios::binary);
    const std::string block(4096, 'x');
    // Each block is flushed, so a full disk ends the loop at once. Needs the mount: without it the
    // loop would fill the disk under the folder.
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
    }
}

std::string NamesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    // A missing or unreadable folder gives "" instead of an exception.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    std::string out;
    for (const std::string& name : names) out += (out.empty() ? "" : " ") + name;
    return out;
}

}  // namespace testsupport
