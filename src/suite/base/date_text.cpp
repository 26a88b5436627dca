/*
 * Normalises by position alone: the characters are not checked to be digits.
 */
#include "suite/base/date_text.h"

#include <algorithm>

#include "suite/base/text.h"

namespace suite {

std::string CanonicalDateText(const std::string& text) {
    std::string t = Trim(text);
    if (t.empty()) return t;
    if (t.size() > 10 && (t[10] == 'T' || t[10] == ' ')) {
        std::string date = t.substr(0, 10);
        std::string time = t.substr(11, 8);
        // A short time takes the missing tail: "08:30" has five characters, so ":00" is added.
        if (time.size() < 8) time += std::string("00:00:00").substr(time.size());
        return date + " " + time;
    }
    return t.substr(0, std::min<size_t>(t.size(), 10));
}

}  // namespace suite
