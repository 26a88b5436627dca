/*
 * Folds and trims text byte by byte, without asking the locale. In UTF-8 each byte of a character
 * beyond ASCII is 0x80 or higher, so folding A-Z cannot damage one.
 */
#include "suite/base/text.h"

namespace suite {

namespace {

char LowerByte(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char UpperByte(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::string Lower(std::string text) {
    for (char& c : text) c = LowerByte(c);
    return text;
}

std::string Upper(std::string text) {
    for (char& c : text) c = UpperByte(c);
    return text;
}

std::string Trim(std::string_view text, std::string_view blanks) {
    size_t first = text.find_first_not_of(blanks);
    // Empty or all blanks; substr would throw on npos.
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(blanks) - first + 1));
}

bool SameText(std::string_view a, std::string_view b) {
    // Folding never changes a length, so different sizes settle it.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerByte(a[i]) != LowerByte(b[i])) return false;
    return true;
}

}  // namespace suite
