/*
 * Matches a person's words for a column against its key and the caption in row 0, and gathers the
 * same words as choices. A list without rows has empty captions.
 */
#include "suite/controls/list_columns.h"

namespace suite {
namespace {

std::string CaptionOf(const ListControl& list, int col) { return list.RowCount() > 0 ? list.CellText(0, col) : ""; }

}  // namespace

int NamedListColumn(const ListControl& list, const std::string& name) {
    const int byKey = list.ColIndex(name);
    // An empty name that is no key stops here, else it would match the first blank caption.
    if (byKey >= 0 || name.empty()) return byKey;
    for (int c : list.ShownColumns())
        if (CaptionOf(list, c) == name) return c;
    for (int c = 0; c < list.ColCount(); ++c)
        if (CaptionOf(list, c) == name) return c;
    return -1;
}

std::vector<std::string> LocateColumns(const ListControl& list) {
    std::vector<std::string> offered;
    const int mark = list.MarkColumn();
    for (int c : list.ShownColumns()) {
        if (c == mark) continue;
        offered.push_back(list.ColKey(c));
        const std::string caption = CaptionOf(list, c);
        if (!caption.empty() && caption != offered.back()) offered.push_back(caption);
    }
    return offered;
}

}  // namespace suite
