/*
 * Lays out rows as plain text columns, measuring each column's widest cell first and then padding
 * the cells to it.
 */
#include "text_table.h"

#include <algorithm>

namespace suite {

std::string DrawTextTable(const std::vector<std::vector<std::string>>& rows) {
    std::vector<size_t> widths;
    for (const auto& cells : rows) {
        if (widths.size() < cells.size()) widths.resize(cells.size(), 0);
        for (size_t i = 0; i < cells.size(); ++i) widths[i] = std::max(widths[i], DisplayWidth(cells[i]));
    }
    std::string out;
    for (const auto& cells : rows) {
        std::string line;
        for (size_t i = 0; i < cells.size(); ++i) {
            size_t shown = DisplayWidth(cells[i]);
            line += (i ? "  " : "") + cells[i] + std::string(widths[i] > shown ? widths[i] - shown : 0, ' ');
        }
        // For a blank line the search gives npos, and npos + 1 wraps to 0, so the whole line is
        // erased.
        line.erase(line.find_last_not_of(' ') + 1);
        out += line + "\n";
    }
    return out;
}

}  // namespace suite
