// The console's actions that every window of the module takes alike: pressing a toolbar button,
// a hot key, the check of which buttons a person can press, and numbers in actions.
#pragma once

#include <optional>
#include <string>

#include "suite/forms.h"
#include "suite/portal_toolbar.h"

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

}  // namespace entry
