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

}  // namespace suite
