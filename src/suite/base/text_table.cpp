/*
 * Draws a table in two passes: the first finds each column's widest cell, the second pads the
 * cells to it. Both passes measure the escaped cells with DisplayWidth, since an escape such as
 * "\x1b" takes four columns where the stored byte is one.
 */
#include "suite/base/text_table.h"

#include <algorithm>

#include "suite/base/text_encoding.h"

namespace suite {

size_t DisplayWidth(const std::string& text) {
    size_t width = 0;
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte alone gives the length, so the text is expected to be well-formed UTF-8.
        size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t cp = c < 0x80 ? c : c < 0xE0 ? (c & 0x1F) : c < 0xF0 ? (c & 0x0F) : (c & 0x07);
        for (size_t k = 1; k < length && i + k < text.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        // "中" is U+4E2D, inside 0x2E80..0xA4CF, and counts two.
        bool wide = (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) ||
                    (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
                    (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
                    (cp >= 0xFFE0 && cp <= 0xFFE6) || cp >= 0x20000;
        width += wide ? 2 : 1;
        i += length;
    }
    return width;
}

std::string DrawTextTable(const std::vector<std::vector<std::string>>& raw) {
    // Stored texts are drawn escaped, and measured so.
    std::vector<std::vector<std::string>> rows;
    rows.reserve(raw.size());
    for (const auto& cells : raw) {
        std::vector<std::string>& shown = rows.emplace_back();
        shown.reserve(cells.size());
        for (const std::string& cell : cells) shown.push_back(EscapedText(cell));
    }
    std::vector<size_t> widths;
    for (const auto& cells : rows) {
        // Rows may differ in length; a longer one adds columns.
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
        // For a line of blanks only, npos + 1 wraps to 0 and the whole line is erased.
        line.erase(line.find_last_not_of(' ') + 1);
        out += line + "\n";
    }
    return out;
}

}  // namespace suite
