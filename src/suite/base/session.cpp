/*
 * Keeps a log of calls whose arguments and results are masked before they are stored. Append sends
 * each of them through Redact, which first replaces the texts registered with AddSecret and then
 * lets RedactConnectionTexts look for connection texts by their keys. Component and member names
 * are stored as given. A secret masks only what is appended after it was registered, so AddSecret
 * has to come before the calls that may carry the text.
 */
#include "suite/base/session.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace suite {
namespace {

constexpr const char* kMask = "<connection>";

// Only `text` is folded, so `word` must already be in lower case.
bool StartsWithNoCase(const std::string& text, size_t at, const std::string& word) {
    if (at + word.size() > text.size()) return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[at + i])) != word[i]) return false;
    return true;
}

bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The key of a connection-text item starting at `at`, or empty.
std::string KeyAt(const std::string& text, size_t at) {
    // No key is the beginning of another, so their order does not matter.
    static const std::array<std::string, 5> keys = {"account=", "system=", "workflow=", "meta=", "acc="};
    for (const auto& k : keys)
        if (StartsWithNoCase(text, at, k)) return k;
    return {};
}

// End of the connection text whose first item starts at `at`; npos when what starts there is
// not one (a connection text always names the account file).
size_t ConnectionTextEnd(const std::string& text, size_t at) {
    size_t pos = at;
    bool sawAccount = false;
    for (;;) {
        std::string key = KeyAt(text, pos);
        if (key.empty()) break;
        sawAccount = sawAccount || key == "account=";
        pos += key.size();
        // An "acc=" value ends at the first character that is no identifier character, so a
        // sentence going on after it survives; other values may hold blanks and commas. In
        // "account=a.db;acc=001 ok" the first value ends at 12, the second at 20, and " ok" stays.
        if (key == "acc=") {
            while (pos < text.size() && IsIdentChar(text[pos])) ++pos;
        } else {
            while (pos < text.size() && text[pos] != ';' && text[pos] != '\n' && text[pos] != '\r' &&
                   text[pos] != '"' && text[pos] != '\'')
                ++pos;
        }
        // A ';' carries the text on only when a known key follows it directly.
        if (pos < text.size() && text[pos] == ';' && !KeyAt(text, pos + 1).empty()) {
            ++pos;
            continue;
        }
        if (pos < text.size() && text[pos] == ';') ++pos;  // a closing separator belongs to it
        break;
    }
    return sawAccount ? pos : std::string::npos;
}

}  // namespace

std::string RedactConnectionTexts(const std::string& text) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        // A key inside a longer word, as in "myaccount=", starts nothing.
        bool boundary = i == 0 || !IsIdentChar(text[i - 1]);
        if (boundary && !KeyAt(text, i).empty()) {
            size_t end = ConnectionTextEnd(text, i);
            if (end != std::string::npos) {
                out += kMask;
                i = end;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

std::string CallRecord::ToString() const {
    std::string s = component + "." + member + "(";
    for (size_t i = 0; i < arguments.size(); ++i) s += (i ? ", " : "") + arguments[i];
    s += ")";
    if (!result.empty()) s += " -> " + result;
    return s;
}

void CallLog::AddSecret(const std::string& text) {
    // An empty secret would match at every position and keep Redact's loop from ending.
    if (!text.empty() && std::find(secrets_.begin(), secrets_.end(), text) == secrets_.end()) secrets_.push_back(text);
}

std::string CallLog::Redact(const std::string& text) const {
    std::string out = text;
    for (const auto& secret : secrets_) {
        const std::string mask = kMask;
        // The search resumes behind the mask, so a secret that occurs in the mask itself cannot
        // loop.
        for (size_t at = out.find(secret); at != std::string::npos; at = out.find(secret, at + mask.size()))
            out.replace(at, secret.size(), mask);
    }
    return RedactConnectionTexts(out);
}

void CallLog::Append(const std::string& component, const std::string& member, std::vector<std::string> arguments,
                     const std::string& result) {
    for (auto& a : arguments) a = Redact(a);
    entries_.push_back(CallRecord{component, member, std::move(arguments), Redact(result)});
    // The echo receives the stored record, already masked.
    if (echo_) echo_(entries_.back());
}

std::vector<CallRecord> CallLog::Find(const std::string& component, const std::string& member) const {
    std::vector<CallRecord> found;
    for (const auto& e : entries_)
        if (e.component == component && (member.empty() || e.member == member)) found.push_back(e);
    return found;
}

size_t CallLog::Count(const std::string& component, const std::string& member) const {
    // Unlike in Find, an empty member is no wildcard here.
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [&](const CallRecord& e) {
        return e.component == component && e.member == member;
    }));
}

}  // namespace suite
