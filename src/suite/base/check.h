// Broken invariants: a service used before it was set up, a document without the node its maker
// gives it, a list asked for rows before it knows its condition. They are faults of the program,
// not of what a person typed, and raise the suite's error 91, the number the callers' handlers
// know, with a message that names what broke and the source line that found it.
#pragma once

#include <source_location>
#include <string_view>

namespace suite {

inline constexpr int kBrokenInvariant = 91;

// Throws Error(kBrokenInvariant, "<what> (<file>:<line>)") unless `holds`.
inline void Require(bool holds, std::string_view what, std::source_location at = std::source_location::current());
[[noreturn]] void Broken(std::string_view what, std::source_location at = std::source_location::current());

inline void Require(bool holds, std::string_view what, std::source_location at) {
    if (!holds) Broken(what, at);
}

}  // namespace suite
