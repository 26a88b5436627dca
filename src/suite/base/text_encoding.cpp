#include "suite/base/text_encoding.h"

#include <iconv.h>

#include <cerrno>

namespace suite {

std::optional<std::string> ConvertText(std::string_view text, const char* from, const char* to) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string out;
    char buffer[4096];
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    bool ok = true;
    for (;;) {
        char* dest = buffer;
        size_t destLeft = sizeof buffer;
        size_t done = iconv(cd, inLeft ? &in : nullptr, &inLeft, &dest, &destLeft);
        out.append(buffer, sizeof buffer - destLeft);
        if (done != static_cast<size_t>(-1)) {
            if (inLeft == 0) {
                // Flush the shift state once the input is used up.
                dest = buffer;
                destLeft = sizeof buffer;
                iconv(cd, nullptr, nullptr, &dest, &destLeft);
                out.append(buffer, sizeof buffer - destLeft);
                break;
            }
            continue;
        }
        if (errno == E2BIG) continue;
        ok = false;  // EILSEQ or EINVAL: a character that does not convert
        break;
    }
    iconv_close(cd);
    if (!ok) return std::nullopt;
    return out;
}

std::optional<std::string> DecodeTextFile(std::string_view bytes) {
    auto startsWith = [&](std::string_view mark) { return bytes.substr(0, mark.size()) == mark; };
    if (startsWith("\xEF\xBB\xBF")) return ConvertText(bytes.substr(3), "UTF-8", "UTF-8");
    if (startsWith("\xFF\xFE")) return ConvertText(bytes.substr(2), "UTF-16LE", "UTF-8");
    if (startsWith("\xFE\xFF")) return ConvertText(bytes.substr(2), "UTF-16BE", "UTF-8");
    if (std::optional<std::string> utf8 = ConvertText(bytes, "UTF-8", "UTF-8")) return utf8;
    return ConvertText(bytes, "GB18030", "UTF-8");
}

bool IsValidText(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        const unsigned char lead = *p++;
        if (lead == 0) return false;
        if (lead < 0x80) continue;
        // The second byte's range is narrowed where overlong forms, surrogates and values past
        // U+10FFFF would start.
        int more;
        unsigned char low = 0x80, high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) more = 1;
        else if (lead == 0xE0) more = 2, low = 0xA0;
        else if (lead == 0xED) more = 2, high = 0x9F;
        else if (lead >= 0xE1 && lead <= 0xEF) more = 2;
        else if (lead == 0xF0) more = 3, low = 0x90;
        else if (lead == 0xF4) more = 3, high = 0x8F;
        else if (lead >= 0xF1 && lead <= 0xF3) more = 3;
        else return false;
        if (end - p < more || *p < low || *p > high) return false;
        ++p;
        for (int i = 1; i < more; ++i, ++p)
            if (*p < 0x80 || *p > 0xBF) return false;
    }
    return true;
}

std::string InvalidTextMessage(const std::string& where) { return where + ": 不是有效的文字"; }

std::optional<std::u32string> CodePointsOf(std::string_view text) {
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const int length = byte < 0x80 ? 1 : (byte >> 5) == 0x6 ? 2 : (byte >> 4) == 0xE ? 3 : (byte >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + static_cast<size_t>(length) > text.size()) return std::nullopt;
        char32_t cp = length == 1 ? byte : byte & (0xFF >> (length + 1));
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            cp = (cp << 6) | (next & 0x3F);
        }
        out.push_back(cp);
        i += static_cast<size_t>(length);
    }
    return out;
}

void AppendUtf8(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace suite
