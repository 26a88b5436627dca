// The suite's installation folder and the component's own folder, taken from the session in
// place of the machine-wide installation setting.
#pragma once

#include <optional>
#include <string>

#include "suite/base/session.h"

namespace suite {

class InstallLocation {
public:
    virtual ~InstallLocation() = default;
    // nullopt: the setting cannot be read (nothing that depends on it touches a file).
    virtual std::optional<std::string> InstallFolder() const = 0;
    virtual std::string ComponentFolder() const = 0;
};

class SessionInstallLocation : public InstallLocation {
public:
    explicit SessionInstallLocation(const SessionConfig& session) : session_(session) {}
    std::optional<std::string> InstallFolder() const override;
    std::string ComponentFolder() const override { return NativePath(session_.componentFolder); }

    // The module joins paths with either separator; files are opened with '/'.
    static std::string NativePath(const std::string& path);

private:
    const SessionConfig& session_;
};

// Joins a folder and a name with one separator, whichever separator the folder ends with.
std::string JoinPath(const std::string& folder, const std::string& name);

}  // namespace suite
