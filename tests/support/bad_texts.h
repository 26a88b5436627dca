// Byte sequences that are no text, as a person could type or a file could bring them, each with
// a name for the test's trace.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

struct BadText {
    const char* name;
    std::string bytes;
};

inline const std::vector<BadText>& BadTexts() {
    static const std::vector<BadText> texts = {
        {"a byte 0xff", "ab\xff"},
        {"a lone continuation byte", "\x80" "ab"},
        {"a truncated character at the end", "平\xe5\x9e"},
        {"a truncated character before others", "\xe5\x9e" "ab"},
        {"an overlong slash", "\xc0\xaf"},
        {"an overlong three-byte form", "\xe0\x80\xaf"},
        {"a high surrogate", "\xed\xa0\x80"},
        {"a low surrogate", "a\xed\xbf\xbf"},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80"},
        {"a NUL byte", std::string("a\0b", 3)},
    };
    return texts;
}

}  // namespace testsupport
