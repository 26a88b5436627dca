// Inner state of the voucher control, shared by its source files (not part of its interface).
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "suite/controls/voucher_control.h"
#include "suite/base/text.h"

namespace suite {

class CallLog;

// ASCII lower case: keys are ASCII column names.

// One item of a section as the control shows it: the key as spelled, and its caption.
struct ShownItem {
    std::string key;
    std::string caption;
    const TemplateItem* item = nullptr;  // nullptr: a document column outside the template
};

struct VoucherControl::Impl {
    explicit Impl(VoucherControl& self) : self(self) {}

    VoucherControl& self;
    pugi::xml_document body;
    std::vector<std::string> headColumns;  // the documents' declared columns, as spelled
    std::vector<std::string> bodyColumns;
    std::map<std::pair<int, std::string>, ItemDescriptor> descriptors;  // (section, lower key)
    std::map<std::pair<int, std::string>, int> decimals;
    std::map<std::pair<const void*, std::string>, std::string> locks;  // (row, lower key) -> why, may be empty
    std::map<std::pair<const void*, std::string>, long> colours;
    long ruleColour1 = 0;
    long ruleColour2 = 0;
    std::string billFormat;
    CallLog* log = nullptr;
    unsigned generation = 0;  // counts loads: rows held across an event are stale after one
    // The lines in order, kept between changes of the body's rows: a cell is reached by index,
    // not by walking every row.
    mutable std::vector<pugi::xml_node> lineIndex;
    mutable bool lineIndexValid = false;

    void Record(const std::string& member, std::vector<std::string> arguments = {}, const std::string& result = {});

    // ---- keys and items ----
    const std::vector<std::string>& Columns(int section) const { return section == 0 ? headColumns : bodyColumns; }
    // Template items of the section in template order.
    std::vector<const TemplateItem*> TemplateItems(int section) const;
    // The items the section shows: its template items, or its document columns without one.
    std::vector<ShownItem> Items(int section) const;
    const TemplateItem* FindTemplateItem(int section, const std::string& key) const;
    // The key as the voucher spells it; throws suite::Error for an unknown key.
    std::string KnownKey(int section, const std::string& key) const;
    bool IsKnown(int section, const std::string& key) const;
    ItemDescriptor& Descriptor(int section, const std::string& key);
    std::string Caption(int section, const std::string& key) const;

    // ---- rows ----
    pugi::xml_node HeadRow() const;
    pugi::xml_node EnsureHeadRow();
    const std::vector<pugi::xml_node>& Lines() const;  // rows not marked "D"
    void LinesChanged() { lineIndexValid = false; }  // after rows were added, removed or marked "D"
    pugi::xml_node Line(int line) const;        // throws outside 1..count
    pugi::xml_node AppendLine();                // a new row marked "A"
    pugi::xml_node LineForWrite(int line);      // creates the missing lines

    // ---- values ----
    static std::string Value(const pugi::xml_node& row, const std::string& key);
    // Writes the text (nullopt: empty) and marks the row when the text changed while editing.
    void Write(pugi::xml_node row, const std::string& spelledKey, const std::optional<std::string>& value);
    void Mark(pugi::xml_node row);

    // ---- loads ----
    void TakeDocuments(const pugi::xml_document& head, const pugi::xml_document& body);
    void ClearCellStates();
    // Drops one row's locks and colours: the maps hold a row's cells side by side, so only they
    // are visited, not every row's before it.
    void ClearRowStates(const void* row);

    // ---- user actions ----
    bool LineEditable(int line, const std::string& key);
    bool HeadEditable(const std::string& key);
    void MoveTo(int line);  // clears the new current line's locks, then raises the row change
    int PrepareLine(int line);  // the line a person acts on: created when just below the last
    void Refer(int section, int line, const std::string& key, Ui& ui);
    // Runs the check event and settles the item (contract of the check event).
    // `row` is the edited row; false when the check answered 0.
    bool Check(int section, int line, pugi::xml_node row, const std::string& key, const std::string& previous,
               const std::string& newText, std::shared_ptr<Recordset> chosen);

    // ---- rendering ----
    std::string Shown(int section, const std::string& key, const std::string& text) const;
};

// Display width of UTF-8 text in a terminal: wide (East Asian) characters count two.
size_t DisplayWidth(const std::string& text);

}  // namespace suite
