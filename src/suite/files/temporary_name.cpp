/*
 * Builds the name of the temporary file for an output and reads the writer's station and process
 * back out of such a name. A station is one boot and one pid namespace, because a process number
 * identifies a process only within both. The builder and the parser must keep to the same layout.
 */
#include "suite/files/temporary_name.h"

#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <fstream>
#include <string_view>

namespace suite {
namespace {

bool Digits(std::string_view text, std::string_view allowed) {
    return !text.empty() && text.find_first_not_of(allowed) == std::string_view::npos;
}

}  // namespace

// Found afresh each time: a process forked into another namespace is another station.
std::string ThisStation() {
    std::string boot;
    std::getline(std::ifstream("/proc/sys/kernel/random/boot_id"), boot);
    std::string hex;
    for (char c : boot)
        if (std::string_view("0123456789abcdef").find(c) != std::string_view::npos && hex.size() < 16) hex += c;
    struct stat namespaceFile {};
    if (hex.size() < 16 || ::stat("/proc/self/ns/pid", &namespaceFile) != 0) return {};
    return hex + "n" + std::to_string(namespaceFile.st_ino);
}

std::string TemporaryOutputName(const std::string& output, unsigned counter) {
    std::string station = ThisStation();
    // Never equal to a result of ThisStation(), which is empty or 16 hex digits, an n and a
    // number.
    if (station.empty()) station = "unknown";
    return "." + output + "." + station + "." + std::to_string(::getpid()) + "-" + std::to_string(counter) + ".part";
}

std::optional<TemporaryWriter> WriterOfTemporary(const std::string& name) {
    if (name.size() < 2 || name[0] != '.' || !name.ends_with(".part")) return std::nullopt;
    const std::string_view stem(name.data(), name.size() - 5);
    // Split from the right, since the output's own name may hold dots and dashes:
    // .a-b.html.unknown.42-3.part gives station unknown, pid 42 and counter 3.
    const size_t dash = stem.rfind('-');
    if (dash == std::string_view::npos || dash == 0) return std::nullopt;
    const size_t pidDot = stem.rfind('.', dash);
    if (pidDot == std::string_view::npos || pidDot == 0) return std::nullopt;
    const size_t stationDot = stem.rfind('.', pidDot - 1);
    if (stationDot == std::string_view::npos || stationDot == 0) return std::nullopt;
    const std::string_view counter = stem.substr(dash + 1), pid = stem.substr(pidDot + 1, dash - pidDot - 1);
    const std::string_view station = stem.substr(stationDot + 1, pidDot - stationDot - 1);
    if (!Digits(counter, "0123456789") || !Digits(pid, "0123456789")) return std::nullopt;
    TemporaryWriter writer{std::string(station), 0};
    // Digits lets a number of any length through, so one too large for the pid's type is refused
    // here, as is 0.
    const auto [end, error] = std::from_chars(pid.data(), pid.data() + pid.size(), writer.pid);
    if (error != std::errc() || end != pid.data() + pid.size() || writer.pid <= 0) return std::nullopt;
    return writer;
}

}  // namespace suite
