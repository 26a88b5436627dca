/*
 * Turns the session's folders into forward-slash paths and joins names onto them; an empty
 * installation folder becomes no value, not an empty path.
 */
#include "suite/services/install_location.h"

#include <algorithm>

namespace suite {

std::optional<std::string> SessionInstallLocation::InstallFolder() const {
    if (session_.installFolder.empty()) return std::nullopt;
    return NativePath(session_.installFolder);
}

std::string SessionInstallLocation::NativePath(const std::string& path) {
    std::string out = path;
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) return SessionInstallLocation::NativePath(name);
    std::string f = SessionInstallLocation::NativePath(folder);
    std::string n = SessionInstallLocation::NativePath(name);
    while (!n.empty() && n.front() == '/') n.erase(n.begin());
    // The early return for an empty folder guarantees that back() has a character to read.
    if (f.back() != '/') f += '/';
    return f + n;
}

}  // namespace suite
