// Passes every request to the console's interaction service and remembers the last message box
// shown, for the scripts' `expect`.
#pragma once

#include "suite/interaction.h"

namespace app {

class NoticeTracker : public suite::Ui {
public:
    explicit NoticeTracker(suite::Ui& inner) : inner_(inner) {}
    const std::string& LastNotice() const { return last_; }

    suite::MsgAnswer MessageBox(const std::string& text, const std::string& title, suite::MsgIcon icon,
                                suite::MsgButtons buttons) override {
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
    void RunModal(suite::ModalWindow& window) override { inner_.RunModal(window); }

private:
    suite::Ui& inner_;
    std::string last_;
};

}  // namespace app
