/*
 * Turns typed lines and key names into actions and key strokes, and carries a window through
 * loading, closing and modal input. A modal line is parsed into a verb and arguments; "close" goes
 * to ExitForm, and other verbs go to Act, which a window overrides to take its own commands. The
 * loaded and hidden flags together decide whether a modal window still shows.
 */
#include "suite/controls/forms.h"

#include <sstream>
#include <utility>

#include "suite/base/error.h"

namespace suite {

// Splits at white space, so a run of blanks counts as one and an empty line gives an empty verb.
FormAction FormAction::Parse(const std::string& line) {
    FormAction a;
    std::istringstream in(line);
    in >> a.verb;
    std::string word;
    while (in >> word) a.args.push_back(word);
    return a;
}

std::optional<KeyStroke> ParseKeyName(const std::string& name) {
    std::string rest = name;
    for (char& c : rest)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    KeyStroke key;
    static const std::pair<const char*, int> modifiers[] = {
        {"SHIFT+", kShiftMask}, {"CTRL+", kCtrlMask}, {"ALT+", kAltMask}};
    // Repeats until no prefix fits, so modifiers may come in any order: "Alt+Ctrl+U" gives mask 4
    // + 2 = 6 and the key U.
    for (bool found = true; found;) {
        found = false;
        for (const auto& [prefix, mask] : modifiers) {
            std::string p = prefix;
            if (rest.size() > p.size() && rest.compare(0, p.size(), p) == 0) {
                key.Shift |= mask;
                rest.erase(0, p.size());
                found = true;
            }
        }
    }
    static const std::pair<const char*, int> named[] = {
        {"PGUP", kKeyPageUp}, {"PAGEUP", kKeyPageUp}, {"PGDN", kKeyPageDown}, {"PAGEDOWN", kKeyPageDown},
        {"DEL", kKeyDelete}, {"DELETE", kKeyDelete}, {"ESC", kKeyEscape}, {"ENTER", kKeyReturn}};
    for (const auto& [word, code] : named)
        if (rest == word) {
            key.KeyCode = code;
            return key;
        }
    if (rest.size() == 1 && rest[0] >= 'A' && rest[0] <= 'Z') {
        key.KeyCode = rest[0];
        return key;
    }
    // At most two digits reach stoi. "F5" gives 112 + 5 - 1 = 116; "F13" falls through to nullopt.
    if (rest.size() >= 2 && rest[0] == 'F' && rest.find_first_not_of("0123456789", 1) == std::string::npos &&
        rest.size() <= 3) {
        int n = std::stoi(rest.substr(1));
        if (n >= 1 && n <= 12) {
            key.KeyCode = kKeyF1 + n - 1;
            return key;
        }
    }
    return std::nullopt;
}

std::string FormAction::Rest(size_t i) const {
    std::string out;
    for (size_t k = i; k < args.size(); ++k) out += (k > i ? " " : "") + args[k];
    return out;
}

void Form::EnsureLoaded() {
    if (loaded_) return;
    // Set before Form_Load, so a nested call during loading returns at once.
    loaded_ = true;
    hidden_ = false;
    Form_Load();
}

void Form::Unload() {
    if (!loaded_) return;
    Form_Unload();
    AfterUnload();
    // Cleared last, so the window still counts as loaded while its unload handlers run.
    loaded_ = false;
}

void Form::ExitForm(int16_t& Cancel, int16_t& UnloadMode) {
    Unload();
    Cancel = 0;
    UnloadMode = 0;
}

// Appended piece by piece: GCC 12 at -O3 reports a false overlap for "[" + text.
std::string Form::Draw() const {
    std::string out = "[";
    out += Caption();
    out += "]\n";
    return out;
}

// The default refuses every verb; ModalAction turns the throw into a refusal text.
void Form::Act(const FormAction& action) {
    throw Error(-1, "窗口“" + Caption() + "”没有“" + action.verb + "”这个操作: help 或 key F1 显示它的命令");
}

std::string Form::ModalItems() const {
    const std::vector<TypeableItem> items = TypeableItems();
    return items.empty() ? std::string() : TypeableItemsTable(Caption(), items);
}

bool Form::ModalAction(const std::string& line) {
    FormAction action = FormAction::Parse(line);
    if (action.verb == "close") {
        int16_t cancel = 0, mode = 0;
        ExitForm(cancel, mode);
        return true;
    }
    // Emptied first, so an accepted action leaves no earlier refusal to be shown.
    refusal_.clear();
    try {
        Act(action);
        return true;
    } catch (const Error& e) {
        refusal_ = e.Description();
        return false;
    }
}

}  // namespace suite
