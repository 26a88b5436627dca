/*
 * Runs a form's load and unload hooks once per loading, guarded by loaded_, and lets ModalAction
 * turn a typed line into a close or a call of Act.
 */
#include "forms.h"

#include <sstream>

#include "error.h"

namespace suite {

FormAction FormAction::Parse(const std::string& line) {
    FormAction a;
    std::istringstream in(line);
    in >> a.verb;
    std::string word;
    while (in >> word) a.args.push_back(word);
    return a;
}

std::string FormAction::Rest(size_t i) const {
    std::string out;
    // With args a, b, c, Rest(1) gives "b c"; an index past the end gives empty text.
    for (size_t k = i; k < args.size(); ++k) out += (k > i ? " " : "") + args[k];
    return out;
}

void Form::EnsureLoaded() {
    if (loaded_) return;
    // Set before Form_Load, so that a call of EnsureLoaded from inside it returns at once.
    loaded_ = true;
    hidden_ = false;
    Form_Load();
}

void Form::Unload() {
    if (!loaded_) return;
    Form_Unload();
    AfterUnload();
    loaded_ = false;
}

void Form::ExitForm(int16_t& Cancel, int16_t& UnloadMode) {
    Unload();
    Cancel = 0;
    UnloadMode = 0;
}

std::string Form::Draw() const { return "[" + Caption() + "]\n"; }

void Form::Act(const FormAction& action) { throw Error(-1, "窗口“" + Caption() + "”不支持操作: " + action.verb); }

bool Form::ModalAction(const std::string& line) {
    FormAction action = FormAction::Parse(line);
    if (action.verb == "close") {
        int16_t cancel = 0, mode = 0;
        ExitForm(cancel, mode);
        return true;
    }
    try {
        Act(action);
        return true;
    } catch (const Error&) {
        // An Error from Act becomes false and its text is dropped.
        return false;
    }
}

}  // namespace suite
