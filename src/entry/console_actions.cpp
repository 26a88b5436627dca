#include "entry/console_actions.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <sstream>

#include "suite/error.h"

namespace entry {
namespace {

std::set<std::string> SplitList(const std::string& text) {
    std::set<std::string> out;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, ',');)
        if (!part.empty()) out.insert(part);
    return out;
}

std::string Joined(const std::set<std::string>& keys) {
    std::string out;
    for (const std::string& k : keys) out += (out.empty() ? "" : ",") + k;
    return out.empty() ? "-" : out;
}

}  // namespace

void PressButton(suite::PortalToolbar& toolbar, const suite::FormAction& a) {
    if (a.args.empty()) throw suite::Error(-1, "press 需要按钮");
    if (!toolbar.Press(a.Arg(0), a.Arg(1))) throw suite::Error(-1, "按钮不可用: " + a.Rest(0));
}

suite::KeyStroke KeyOf(const suite::FormAction& a) {
    std::optional<suite::KeyStroke> key = suite::ParseKeyName(a.Arg(0));
    if (!key) throw suite::Error(-1, "不认识的按键: " + a.Arg(0));
    return *key;
}

void ExpectButtons(const suite::PortalToolbar& toolbar, const suite::FormAction& a) { ExpectButtons(toolbar, a.Rest(0)); }

void ExpectButtons(const suite::PortalToolbar& toolbar, const std::string& keys) {
    const std::vector<std::string> shown = toolbar.EnabledKeys();
    const std::set<std::string> have(shown.begin(), shown.end()), want = SplitList(keys);
    std::set<std::string> extra, missing;
    std::set_difference(have.begin(), have.end(), want.begin(), want.end(), std::inserter(extra, extra.end()));
    std::set_difference(want.begin(), want.end(), have.begin(), have.end(), std::inserter(missing, missing.end()));
    if (!extra.empty() || !missing.empty())
        throw suite::Error(-1, "按钮不符: 多出 " + Joined(extra) + "; 缺少 " + Joined(missing));
}

int ActionNumber(const std::string& text, const std::string& what) {
    try {
        size_t used = 0;
        const int n = std::stoi(text, &used);
        if (used == text.size()) return n;
    } catch (const std::exception&) {
    }
    throw suite::Error(-1, what + "应为数字: " + text);
}

}  // namespace entry
