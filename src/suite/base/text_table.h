// Tables drawn as plain text for the console: columns padded to the widest cell, wide (East
// Asian) characters counted two.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace suite {

// Display width of UTF-8 text in a terminal.
size_t DisplayWidth(const std::string& text);

// One line per row, cells separated by two blanks, trailing blanks dropped; each cell escaped as
// EscapedText draws it.
std::string DrawTextTable(const std::vector<std::vector<std::string>>& rows);

}  // namespace suite
