// Passes every request to the console's interaction service and remembers the last message box
// shown, for the scripts' `expect`.
#pragma once

#include "suite/console/interaction.h"

namespace app {

// Whether a drawn window shows the text, runs of blanks counting as one (a script's words are
// joined by single blanks, while columns are padded).
inline bool ScreenShows(const std::string& screen, const std::string& text) {
    // Collapses runs of blanks in the screen only, so a text holding two blanks in a row is not
    // found. Tabs and line breaks stay as they are. A screen with "编号   0001" shows "编号 0001"; an
    // empty text is found on every screen.
    std::string collapsed;
    for (char c : screen)
        if (c != ' ' || collapsed.empty() || collapsed.back() != ' ') collapsed += c;
    return collapsed.find(text) != std::string::npos;
}

// A decorator around another interaction service: requests go through with their answers
// unchanged, and only MessageBox and Notice leave a trace. The wrapped service is held by
// reference and must outlive this object.
class NoticeTracker : public suite::Ui {
public:
    explicit NoticeTracker(suite::Ui& inner) : inner_(inner) {}
    // Empty until the first message, then kept until the next one replaces it; opening other
    // dialogs does not clear it.
    const std::string& LastNotice() const { return last_; }

    suite::MsgAnswer MessageBox(const std::string& text, const std::string& title, suite::MsgIcon icon,
                                suite::MsgButtons buttons) override {
        // Stored before forwarding, so the text is already known while the inner service handles
        // the box, even if that call throws.
        last_ = text;
        return inner_.MessageBox(text, title, icon, buttons);
    }
    std::optional<std::string> OpenFile(const std::string& title, const std::string& filter) override {
        return inner_.OpenFile(title, filter);
    }
    std::optional<suite::FilterDialogAnswer> FilterDialog(const std::string& key,
                                                          const std::vector<suite::FilterDialogItem>& items) override {
        return inner_.FilterDialog(key, items);
    }
    bool FilterSetup(const std::string& key) override { return inner_.FilterSetup(key); }
    std::optional<std::vector<size_t>> ChooseRows(const std::string& title, const std::vector<std::string>& columns,
                                                  const std::vector<std::vector<std::string>>& rows,
                                                  bool multiple) override {
        return inner_.ChooseRows(title, columns, rows, multiple);
    }
    std::optional<suite::ColumnLayout> ColumnDialog(const std::string& key,
                                                    const suite::ColumnLayout& layout) override {
        return inner_.ColumnDialog(key, layout);
    }
    std::optional<suite::FindAnswer> FindRow(const std::vector<std::string>& columns) override {
        return inner_.FindRow(columns);
    }
    std::optional<std::string> ContextMenu(const std::vector<suite::MenuEntry>& entries) override {
        return inner_.ContextMenu(entries);
    }
    // A dialog takes `expect TEXT` as well (the last notice, shown while it is open, must be
    // TEXT) and `expect screen TEXT` (the dialog as drawn must contain TEXT).
    void RunModal(suite::ModalWindow& window) override {
        // The wrapper lives on the stack for just this modal run, so the inner service must not
        // keep a reference to it afterwards.
        Expecting expecting(window, last_);
        inner_.RunModal(expecting);
    }
    void Notice(const std::string& text) override {
        last_ = text;
        inner_.Notice(text);
    }

private:
    // Stands in for the dialog and answers the expect actions itself; everything else goes to the
    // real window. Since last_ is a reference to the tracker's text, a notice raised by an action
    // inside the dialog is what the next expect compares with.
    class Expecting : public suite::ModalWindow {
    public:
        Expecting(suite::ModalWindow& inner, const std::string& last) : inner_(inner), last_(last) {}
        std::string ModalCaption() const override { return inner_.ModalCaption(); }
        bool ModalVisible() const override { return inner_.ModalVisible(); }
        std::string ModalScreen() const override { return inner_.ModalScreen(); }
        std::string ModalRefusal() const override { return inner_.ModalRefusal(); }
        std::string ModalItems() const override { return inner_.ModalItems(); }
        std::string HelpKind() const override { return inner_.HelpKind(); }
        bool ModalAction(const std::string& action) override {
            // Only the bare word "expect" or "expect" followed by a blank is taken here; an action
            // such as "expected" still reaches the dialog.
            if (action.rfind("expect", 0) != 0 || (action.size() > 6 && action[6] != ' '))
                return inner_.ModalAction(action);
            // Position 7 is just past "expect ", so "expect ABC" wants "ABC". A bare "expect"
            // wants an empty text, which holds only while the last notice is empty.
            const std::string want = action.size() > 7 ? action.substr(7) : std::string();
            // The prefix decides the kind of check, so a notice whose own text starts with "screen
            // " cannot be tested through this action.
            if (want.rfind("screen ", 0) == 0) {
                // The screen is drawn anew for each check, so it reflects the actions done before.
                // Containing the text is enough here, whereas a notice must match in full.
                if (!ScreenShows(inner_.ModalScreen(), want.substr(7)))
                    throw suite::UnexpectedPrompt("expect screen 失败: 窗口中没有 \"" + want.substr(7) + "\"");
                return true;
            }
            // A mismatch throws instead of returning false, so a failed expectation is not taken
            // for an action the dialog did not accept.
            if (want != last_)
                throw suite::UnexpectedPrompt("expect 失败: 期望 \"" + want + "\", 实际 \"" + last_ + "\"");
            return true;
        }

    private:
        suite::ModalWindow& inner_;
        const std::string& last_;
    };

    suite::Ui& inner_;
    std::string last_;
};

}  // namespace app
