/*
 * Finds a layout's column by field and lists the shown ones by position.
 */
#include "suite/console/column_layout.h"

#include <strings.h>

#include <algorithm>

namespace suite {

// The pointer aims into `columns`: edits through it change the layout, and adding or removing
// columns can leave it dangling.
LayoutColumn* ColumnLayout::Find(const std::string& field) {
    for (auto& c : columns)
        if (strcasecmp(c.field.c_str(), field.c_str()) == 0) return &c;
    return nullptr;
}

std::vector<LayoutColumn> ColumnLayout::ShownInOrder() const {
    std::vector<LayoutColumn> shown;
    for (const auto& c : columns)
        if (c.shown) shown.push_back(c);
    std::stable_sort(shown.begin(), shown.end(),
                     [](const LayoutColumn& a, const LayoutColumn& b) { return a.order < b.order; });
    return shown;
}

}  // namespace suite
