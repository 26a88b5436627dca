// The session configuration every stand-in reads instead of the machine (clock, settings,
// environment), and the one call log every stand-in appends to.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace suite {

struct SessionConfig {
    std::string accountId = "001";
    std::string accountName;
    std::string year;          // "2024"
    std::string businessDate;  // "YYYY-MM-DD"
    std::string userId;
    std::string userName;
    std::string stationName;
    std::string subSystemId = "WT";
    std::string languageRegion = "zh-cn";
    std::string installFolder;    // empty: the installation setting cannot be read
    std::string componentFolder;  // work files (print files, exports of the older tracking window)
    std::string outputFolder;     // renderings of print, preview and export
    std::string helpFolder;       // the windows' help texts, one TOPIC.txt a help topic; empty: none
    std::string connectionText;   // database files; never logged
    int pageSize = 50;
};

struct CallRecord {
    std::string component;
    std::string member;
    std::vector<std::string> arguments;
    std::string result;

    // "component.member(a, b) -> result"
    std::string ToString() const;
};

// Calls of the stand-ins, in order. Connection texts never reach it: every argument and result
// passes through RedactConnectionTexts, and texts registered with AddSecret are masked too.
class CallLog {
public:
    void Append(const std::string& component, const std::string& member, std::vector<std::string> arguments = {},
                const std::string& result = {});

    const std::vector<CallRecord>& Entries() const { return entries_; }
    std::vector<CallRecord> Find(const std::string& component, const std::string& member = {}) const;
    size_t Count(const std::string& component, const std::string& member) const;
    void Clear() { entries_.clear(); }

    // A text to mask wherever it appears (the session's connection text).
    void AddSecret(const std::string& text);
    std::string Redact(const std::string& text) const;

    // The console echoes each record as it is appended.
    void SetEcho(std::function<void(const CallRecord&)> echo) { echo_ = std::move(echo); }

private:
    std::vector<CallRecord> entries_;
    std::vector<std::string> secrets_;
    std::function<void(const CallRecord&)> echo_;
};

// Replaces every connection text ("account=...;...;acc=ID") inside `text` by "<connection>".
std::string RedactConnectionTexts(const std::string& text);

}  // namespace suite
