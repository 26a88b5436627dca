// The console's actions that every window of the module takes alike: pressing a toolbar button,
// a hot key, the check of which buttons a person can press, numbers in actions, hot-key tables
// and a list drawn with chosen columns.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "suite/controls/forms.h"
#include "suite/controls/list_control.h"
#include "suite/host/portal_toolbar.h"

namespace entry {

// "press KEY [ITEM]": throws suite::Error when no such visible, enabled button or item exists.
void PressButton(suite::PortalToolbar& toolbar, const suite::FormAction& action);
// "key NAME": the key stroke; throws suite::Error for a name the console does not know.
suite::KeyStroke KeyOf(const suite::FormAction& action);
// "buttons KEY,KEY...": throws suite::Error unless exactly these can be pressed.
void ExpectButtons(const suite::PortalToolbar& toolbar, const suite::FormAction& action);
void ExpectButtons(const suite::PortalToolbar& toolbar, const std::string& keys);
// A number in an action ("行号", "页"): throws suite::Error when the text is none.
int ActionNumber(const std::string& text, const std::string& what);
// Numbers separated by commas ("1,3"), each checked as ActionNumber checks it.
std::vector<int> ActionNumbers(const std::string& list, const std::string& what);

// A hot key of a window: the key, whether Ctrl must be held alone, and its command.
struct HotKey {
    int keyCode;
    bool ctrlAlone;
    const char* command;
};
// The command of the first hot key the stroke matches; empty when none does.
std::string HotKeyCommand(const std::vector<HotKey>& keys, int keyCode, int shift);

// The list's rows with only these columns (those the list has), marks and the current row.
std::string DrawListColumns(const suite::ListControl& list, const std::vector<std::string>& keys);

}  // namespace entry
