// What the toolbar tests of the plan and the quota window share: a window's toolbar with every
// button on or off, the keys of the enabled buttons, and the cases of its modes ("start", "over",
// any other text) with their check.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <ostream>
#include <set>
#include <string>

#include "suite/controls/command_toolbar.h"

namespace testsupport {

using BuildToolbar = void (*)(suite::CommandToolbar&);
using ApplyToolbarMode = void (*)(suite::CommandToolbar&, const std::string&, const std::function<bool()>&);

inline suite::CommandToolbar BuiltToolbar(BuildToolbar build, bool enabled) {
    suite::CommandToolbar t;
    build(t);
    for (int i = 1; i <= t.Count(); ++i) t.Buttons(i).Enabled = enabled;
    return t;
}

// The keys of the enabled buttons; separators have none.
inline std::set<std::string> EnabledButtons(const suite::CommandToolbar& t) {
    std::set<std::string> on;
    for (const auto& b : t.All())
        if (b.Enabled && !b.Key.empty()) on.insert(b.Key);
    return on;
}

inline std::set<std::string> With(std::set<std::string> s, std::initializer_list<const char*> more) {
    for (const char* k : more) s.insert(k);
    return s;
}

inline std::set<std::string> Without(std::set<std::string> s, std::initializer_list<const char*> less) {
    for (const char* k : less) s.erase(k);
    return s;
}

struct ModeCase {
    const char* name;
    const char* mode;
    bool startEnabled;
    bool workflowOn;
    std::set<std::string> enabled;
};
inline void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

// The mode applied to the toolbar with every button as the case starts it: the buttons the case
// names are on, and only "over" asks whether the flow is released.
inline void ExpectToolbarMode(const ModeCase& c, BuildToolbar build, ApplyToolbarMode apply) {
    suite::CommandToolbar t = BuiltToolbar(build, c.startEnabled);
    bool asked = false;
    apply(t, c.mode, [&] {
        asked = true;
        return c.workflowOn;
    });
    EXPECT_EQ(EnabledButtons(t), c.enabled);
    EXPECT_EQ(asked, std::string(c.mode) == "over") << "the workflow is asked only when browsing";
}

}  // namespace testsupport
