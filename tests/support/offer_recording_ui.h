// A person who answers every prompt from the scripted answers, keeping what the last row choice
// offered, for tests of what a picker offers.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "suite/console/interaction.h"

namespace testsupport {

// Passes every prompt to the scripted answers and keeps what the last row choice offered.
class OfferRecordingUi : public suite::Ui {
public:
    explicit OfferRecordingUi(suite::ScriptedUi& inner) : inner_(inner) {}
    std::vector<std::string> offeredColumns;
    std::vector<std::vector<std::string>> offeredRows;
    bool offeredMultiple = false;
    // The first column of every row offered last.
    std::vector<std::string> OfferedCodes() const;

    suite::MsgAnswer MessageBox(const std::string& text, const std::string& title, suite::MsgIcon icon,
                                suite::MsgButtons buttons) override {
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
        offeredColumns = columns;
        offeredRows = rows;
        offeredMultiple = multiple;
        return inner_.ChooseRows(title, columns, rows, multiple);
    }
    std::optional<suite::ColumnLayout> ColumnDialog(const std::string& key, const suite::ColumnLayout& l) override {
        return inner_.ColumnDialog(key, l);
    }
    std::optional<suite::FindAnswer> FindRow(const std::vector<std::string>& columns) override {
        return inner_.FindRow(columns);
    }
    std::optional<std::string> ContextMenu(const std::vector<suite::MenuEntry>& entries) override {
        return inner_.ContextMenu(entries);
    }
    void RunModal(suite::ModalWindow& window) override { inner_.RunModal(window); }

private:
    suite::ScriptedUi& inner_;
};

}  // namespace testsupport
