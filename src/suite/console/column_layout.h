// A list's column layout as the column-set service stores it and the column dialog edits it.
#pragma once

#include <string>
#include <vector>

namespace suite {

struct LayoutColumn {
    std::string field;    // the column's select-list expression
    std::string caption;  // cCaption: identifies the column for the module
    bool shown = true;
    int width = 100;
    int order = 0;          // display position, ascending
    bool canModify = true;  // CanModify
    std::string referType;  // ReferType: "2" a number with fixed decimals
    std::string pointBit;   // cPointBit: decimals
    int sortOrder = 0;      // 0: not sorted; otherwise the position in the order text
    bool sortDescending = false;

    bool operator==(const LayoutColumn&) const = default;
};

struct ColumnLayout {
    std::string key;
    std::vector<LayoutColumn> columns;

    bool Empty() const { return columns.empty(); }
    LayoutColumn* Find(const std::string& field);  // by field, case-insensitive; nullptr when absent
    // Shown columns in display order (stable for equal positions).
    std::vector<LayoutColumn> ShownInOrder() const;

    bool operator==(const ColumnLayout&) const = default;
};

}  // namespace suite
