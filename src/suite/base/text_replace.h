// Replacing parts of a text: templates of statements filled in, conditions rewritten.
#pragma once

#include <string>
#include <string_view>

namespace suite {

// Every occurrence of `from` in `text` replaced by `to`, left to right; a replacement is not
// searched again. Nothing is replaced when `from` is empty.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to);

}  // namespace suite
