/*
 * Formats stored dates by cutting at fixed positions, which is sound only after StartsWithIsoDate
 * has accepted the text; both overloads make that check first.
 */
#include "suite/base/display_text.h"

#include <cctype>

namespace suite {

bool StartsWithIsoDate(const std::string& text) {
    if (text.size() < 10) return false;
    for (size_t i = 0; i < 10; ++i) {
        // Only the shape is tested, so "2024-99-99" counts as a date.
        const bool dash = i == 4 || i == 7;
        if (dash ? text[i] != '-' : !std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    }
    return text.size() == 10 || text[10] == 'T' || text[10] == ' ';
}

namespace {

std::string TimeOf(const std::string& text) {
    std::string time = text.size() > 11 ? text.substr(11, 8) : std::string();
    if (time.size() < 8) time += std::string("00:00:00").substr(time.size());
    return time;
}

}  // namespace

std::string DisplayDateText(const std::string& text) {
    if (!StartsWithIsoDate(text)) return text;
    // The time is padded before the midnight test, so "2024-05-01T00:00" also shows as the bare
    // date.
    const std::string time = TimeOf(text);
    if (time == "00:00:00") return text.substr(0, 10);
    return text.substr(0, 10) + " " + time;
}

std::string DisplayDateText(const std::string& text, bool dateOnly) {
    if (!StartsWithIsoDate(text)) return text;
    if (dateOnly) return text.substr(0, 10);
    return text.substr(0, 10) + " " + TimeOf(text);
}

}  // namespace suite
