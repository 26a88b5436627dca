// The readers of the voucher-window callbacks. A callback changes data only on the host's
// connection; everything it reads goes through a connection of its own, opened with the host
// connection's text, so the reads run outside whatever transaction the host holds and see what
// was committed before it.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "entry/session.h"
#include "entry/option_snapshot.h"

namespace issue {

class HostReads {
public:
    HostReads(entry::Session& session, suite::Connection& cnnAccount, const suite::Login* login)
        : session_(session), host_(cnnAccount), login_(login) {}

    // The connection of the callback's own, opened at the first read.
    suite::Connection& Conn();
    suite::Connection& Host() { return host_; }
    entry::Session& Session() { return session_; }
    // The host's login object; null when the host handed none.
    const suite::Login* Login() const { return login_; }

    // The guard: the account's menu table holds the module's options menu "KY12". A failure to
    // read it is an error like any other: the host must not go on unchecked.
    bool IsModuleInstalled();
    // The card number of a host template (VoucherTemplates_base); empty for an unknown id.
    std::string GetCardNumber(const std::string& templateId);
    // The module's options, read once for this callback on its own connection.
    const entry::OptionSnapshot& Options();
    // An "AA" option as a whole number; when it cannot be read the person is told why and 2 is
    // given.
    int GetAaOption(const std::string& cid);

private:
    entry::Session& session_;
    suite::Connection& host_;
    const suite::Login* login_;
    std::unique_ptr<suite::Connection> own_;
    std::optional<entry::OptionSnapshot> options_;
};

// The error a read that must find a row raises when it finds none.
[[noreturn]] void NoCurrentRecord();

}  // namespace issue
