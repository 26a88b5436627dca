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

namespace {

// The length of the well-formed UTF-8 character at the start of `text`, or 0 when its bytes are no
// character (a stray or truncated byte, an overlong form, a surrogate, a value past U+10FFFF).
size_t CharacterLength(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const size_t size = text.size();
    if (size == 0) return 0;
    const unsigned char lead = p[0];
    if (lead < 0x80) return 1;
    // The second byte's range is narrowed where overlong forms, surrogates and values past
    // U+10FFFF would start.
    size_t more;
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) more = 1;
    else if (lead == 0xE0) more = 2, low = 0xA0;
    else if (lead == 0xED) more = 2, high = 0x9F;
    else if (lead >= 0xE1 && lead <= 0xEF) more = 2;
    else if (lead == 0xF0) more = 3, low = 0x90;
    else if (lead == 0xF4) more = 3, high = 0x8F;
    else if (lead >= 0xF1 && lead <= 0xF3) more = 3;
    else return 0;
    if (size - 1 < more || p[1] < low || p[1] > high) return 0;
    for (size_t i = 2; i <= more; ++i)
        if (p[i] < 0x80 || p[i] > 0xBF) return 0;
    return more + 1;
}

// The characters a person cannot see that change what a text reads as, each with its fault. The
// directional controls: the embeddings and overrides U+202A..U+202E and the isolates
// U+2066..U+2069, which turn the text after them around ("Qh5" + U+202E + "Zh5" reads "Qh55hZ"),
// and the marks U+200E, U+200F and U+061C, which move digits and signs across their neighbours.
// The invisible ones: the zero width space U+200B and U+FEFF, which make two codes that look the
// same differ; the line and paragraph separators U+2028, U+2029, which break a line on some
// screens and not on others; the deprecated format controls U+206A..U+206F. A code or a name read
// otherwise than it is stored is another code or name to whoever reads it.
struct HiddenRange {
    char32_t first, last;
    TextFault fault;
};
constexpr HiddenRange kHiddenCharacters[] = {
    {0x061C, 0x061C, TextFault::Direction}, {0x200B, 0x200B, TextFault::Invisible},
    {0x200E, 0x200F, TextFault::Direction}, {0x2028, 0x2029, TextFault::Invisible},
    {0x202A, 0x202E, TextFault::Direction}, {0x2066, 0x2069, TextFault::Direction},
    {0x206A, 0x206F, TextFault::Invisible}, {0xFEFF, 0xFEFF, TextFault::Invisible},
};

// The code point of the well-formed character of `length` bytes at `p`.
char32_t CodePointAt(const unsigned char* p, size_t length) {
    if (length == 1) return p[0];
    char32_t cp = p[0] & (0xFF >> (length + 1));
    for (size_t k = 1; k < length; ++k) cp = (cp << 6) | (p[k] & 0x3F);
    return cp;
}

// The fault of the hidden character at the start of `text` (well-formed, of `length` bytes), else
// TextFault::None; `cp` is its code point.
TextFault HiddenCharacterAt(std::string_view text, size_t length, char32_t& cp) {
    if (length < 2) return TextFault::None;
    cp = CodePointAt(reinterpret_cast<const unsigned char*>(text.data()), length);
    for (const HiddenRange& range : kHiddenCharacters)
        if (cp >= range.first && cp <= range.last) return range.fault;
    return TextFault::None;
}

void AppendEscape(const char* prefix, unsigned value, int digits, std::string& out) {
    static const char hex[] = "0123456789abcdef";
    out += prefix;
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out.push_back(hex[(value >> shift) & 0xF]);
}

}  // namespace

bool IsValidText(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const size_t length = CharacterLength(text.substr(i));
        if (length == 0 || text[i] == '\0') return false;
        i += length;
    }
    return true;
}

std::string EscapedText(std::string_view text, bool keepLineBreaks) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const size_t length = CharacterLength(text.substr(i));
        if (length == 0) {
            AppendEscape("\\x", c, 2, out);  // a byte that is no text
            ++i;
        } else if (keepLineBreaks && (c == '\n' || (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))) {
            out.append(text.substr(i, c == '\r' ? 2 : 1));
            i += c == '\r' ? 2 : 1;
        } else if (c < 0x20 || c == 0x7f) {
            AppendEscape("\\x", c, 2, out);
            ++i;
        } else if (c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
            AppendEscape("\\u", static_cast<unsigned char>(text[i + 1]), 4, out);  // a C1 control, U+0080..U+009F
            i += 2;
        } else if (char32_t cp = 0; HiddenCharacterAt(text.substr(i), length, cp) != TextFault::None) {
            AppendEscape("\\u", cp, 4, out);
            i += length;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    return out;
}

std::string InvalidTextMessage(const std::string& where) { return where + ": 不是有效的文字"; }

TextFault FaultOfText(std::string_view text) {
    if (!IsValidText(text)) return TextFault::NotText;
    TextFault fault = TextFault::None;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const size_t length = CharacterLength(text.substr(i));
        char32_t cp = 0;
        if (c == '\t') {
            if (fault == TextFault::None) fault = TextFault::Tab;
        } else if (c < 0x20 || c == 0x7f || (c == 0xc2 && static_cast<unsigned char>(text[i + 1]) < 0xa0)) {
            return TextFault::Control;  // C0, DEL, or C1: U+0080..U+009F, in UTF-8 0xC2 0x80..0x9F
        } else if (const TextFault hidden = HiddenCharacterAt(text.substr(i), length, cp); hidden != TextFault::None) {
            // The first hidden character is named; a tab before it weighs less.
            if (fault == TextFault::None || fault == TextFault::Tab) fault = hidden;
        }
        i += length;
    }
    return fault;
}

std::string TextRefusal(const std::string& where, std::string_view text) {
    switch (FaultOfText(text)) {
        case TextFault::NotText:
            return InvalidTextMessage(where);
        case TextFault::Control:
            return where + ": 含有控制字符";
        case TextFault::Direction:
            return where + ": 含有文字方向控制字符";
        case TextFault::Invisible:
            return where + ": 含有不可见字符";
        case TextFault::Tab:
            return where + ": 含有制表符";
        case TextFault::None:
            break;
    }
    return {};
}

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
